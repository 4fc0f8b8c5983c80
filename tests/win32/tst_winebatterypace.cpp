// The Windows build of the saver in show mode, under wine, told by a stand-in
// for Windows (powerhost.exe) that the machine's power source changed, as
// Windows tells the windows that registered for the AC/DC power source. On
// battery, or on a short-term source such as a UPS, it draws half as many
// frames, and its CPU time, read from /proc, falls with them: measured
// against a second saver beside it, on a screen and in a wine server of its
// own, that is told nothing and so runs as on AC throughout. On a machine
// whose other work comes and goes, a frame's CPU time swings by half between
// spans, and both savers' the same way.
//
// Windows sends the current source at once on registering; wine does not,
// so the stand-in's first word plays that part. The scene is drawn at full
// resolution throughout (BLOBMERE_FULL_RESOLUTION) on a small screen: where
// frames come slower than the AC interval, the adaptive resolution would draw
// the AC frames smaller, and the comparison would measure that instead of
// the pace.

#include "common/builtpath.h"
#include "powerrun.h"

#include "common/powerspans.h"
#include "common/xsession.h"

#include <QtTest>

namespace {

// How long the saver's cost is measured in each state, in seconds: it is
// compared as the median, over the span's seconds, of its ticks as a share
// of its neighbour's.
const int spanSeconds = 8;
// The first seconds of a run under wine cost more than the rest (libraries
// loaded, shaders compiled): the spans start once this many frames are drawn.
const int settledFrames = 100;
// On battery the saver uses at most this share of its CPU time on AC.
const double batteryShare = 0.6;

} // namespace

class TestWineBatteryPace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsThePowerSource_data();
    void followsThePowerSource();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QScopedPointer<VirtualDisplay> neighbourServer;
    QString neighbourPrefix;
};

void TestWineBatteryPace::initTestCase()
{
    QVERIFY2(QFileInfo::exists(builtPath(BLOBMERE_WINDOWS_SCR)),
             qPrintable(builtPath(BLOBMERE_WINDOWS_SCR) + QStringLiteral(" is missing: run tools/build-windows.sh")));
    QVERIFY(QFileInfo::exists(builtPath(BLOBMERE_POWERHOST)));
    server.reset(new VirtualDisplay({ QSize(160, 120) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    neighbourServer.reset(new VirtualDisplay({ QSize(160, 120) }));
    QVERIFY(neighbourServer->isRunning());
    neighbourPrefix = prefixBeside(QStringLiteral("-neighbour"));
    QVERIFY(!neighbourPrefix.isEmpty());
    restartWineServer();
}

void TestWineBatteryPace::cleanupTestCase()
{
    restartWineServer();
    if (!neighbourPrefix.isEmpty())
        restartWineServer(neighbourPrefix);
}

void TestWineBatteryPace::followsThePowerSource_data()
{
    // The sources the stand-in reports in turn: ac, dc (battery) or ups.
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("AC, battery, AC again") << QStringList{ "ac", "dc", "ac" };
    QTest::newRow("a UPS at the start, then AC") << QStringList{ "ups", "ac" };
}

// The saver's cost in each state over the same span, as a share of its
// neighbour's: on battery or a UPS, a second costs at most 60% of a second
// on AC, before and after it (medians of each span's seconds), and it draws
// at most 60% of the frames. A key ends it in the last state.
void TestWineBatteryPace::followsThePowerSource()
{
    QFETCH(QStringList, sources);
    PowerRun neighbour(neighbourServer->name(),
                       { QStringLiteral("BLOBMERE_FULL_RESOLUTION=1"), QStringLiteral("WINEPREFIX=") + neighbourPrefix });
    PowerRun run(server->name(), { QStringLiteral("BLOBMERE_FULL_RESOLUTION=1") });
    qint64 neighbourPid = 0;
    qint64 pid = 0;
    // A row that fails ends its savers as it goes (PowerRun does): none may
    // draw beside the next row's.
    QVERIFY2(neighbour.start(&neighbourPid, settledFrames), "the saver beside it drew no frames");
    QVERIFY2(run.start(&pid, settledFrames), "the saver drew no frames");

    QList<powerspans::Span> spans;
    for (const QString &source : sources) {
        const QString sent = run.ask("source " + source.toLatin1());
        QVERIFY2(sent.startsWith(QLatin1String("sent ")), qPrintable(sent));
        // The saver hears of it at once: the span is the measurement.
        spans.append(powerspans::measure(source, source != QLatin1String("ac"), pid, neighbourPid, spanSeconds,
                                         [&run](double from, double to) {
                                             return int(framesBetween(framesIn(run.tracePath), from, to).size());
                                         }));
        QVERIFY2(spans.last().ticks > 0, "the saver is gone");
        QVERIFY2(spans.last().neighbourTicks > 0, "the saver beside it is gone");
    }
    const QString beyond = powerspans::batteryBeyond(spans, batteryShare);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    x->tapKey("a");
    QCOMPARE(run.ask("wait 30000"), QStringLiteral("exit 0"));
}

QTEST_MAIN(TestWineBatteryPace)
#include "tst_winebatterypace.moc"
