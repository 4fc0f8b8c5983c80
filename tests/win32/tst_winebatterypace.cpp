// The Windows build of the saver in show mode, under wine, told by a stand-in
// for Windows (powerhost.exe) that the machine's power source changed, as
// Windows tells the windows that registered for the AC/DC power source. On
// battery, or on a short-term source such as a UPS, it draws half as many
// frames, and its CPU time, read from /proc, falls with them.
//
// Windows sends the current source at once on registering; wine does not,
// so the stand-in's first word plays that part. The scene is drawn at full
// resolution throughout (BLOBMERE_FULL_RESOLUTION) on a small screen: where
// frames come slower than the AC interval, the adaptive resolution would draw
// the AC frames smaller, and the comparison would measure that instead of
// the pace.

#include "powerrun.h"

#include "common/cputime.h"
#include "common/xsession.h"

#include <QScopeGuard>
#include <QtTest>

#include <numeric>

namespace {

// How long the saver's cost is measured in each state, in seconds: it is
// compared as the median of the ticks of each second.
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
};

void TestWineBatteryPace::initTestCase()
{
    QVERIFY2(QFileInfo::exists(QStringLiteral(BLOBMERE_WINDOWS_SCR)),
             qPrintable(QStringLiteral(BLOBMERE_WINDOWS_SCR " is missing: run tools/build-windows.sh")));
    QVERIFY(QFileInfo::exists(QStringLiteral(BLOBMERE_POWERHOST)));
    server.reset(new VirtualDisplay({ QSize(160, 120) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    restartWineServer();
}

void TestWineBatteryPace::cleanupTestCase()
{
    restartWineServer();
}

void TestWineBatteryPace::followsThePowerSource_data()
{
    // The sources the stand-in reports in turn: ac, dc (battery) or ups.
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("AC, battery, AC again") << QStringList{ "ac", "dc", "ac" };
    QTest::newRow("a UPS at the start, then AC") << QStringList{ "ups", "ac" };
}

// The saver's cost in each state over the same span: on battery or a UPS, a
// second costs at most 60% of a second on AC, before and after it (medians
// of each span's seconds). A key ends it in the last state.
void TestWineBatteryPace::followsThePowerSource()
{
    QFETCH(QStringList, sources);
    PowerRun run(server->name(), { QStringLiteral("BLOBMERE_FULL_RESOLUTION=1") });
    qint64 pid = 0;
    QVERIFY2(run.start(&pid, settledFrames), "the saver drew no frames");
    // A row that fails ends the saver too: none may draw beside the next row's.
    auto endAnyway = qScopeGuard([&] {
        x->tapKey("a");
        run.ask("wait 30000");
    });

    QList<double> batteryTicks;
    QList<double> acTicks;
    for (const QString &source : sources) {
        const QString sent = run.ask("source " + source.toLatin1());
        QVERIFY2(sent.startsWith(QLatin1String("sent ")), qPrintable(sent));
        // The saver hears of it at once: the span is the measurement.
        const double from = wallNow();
        const QList<qint64> seconds = cputime::ticksEachSecond({ pid }, spanSeconds).first();
        const int frames = framesBetween(framesIn(run.tracePath), from, wallNow()).size();
        const qint64 ticks = std::accumulate(seconds.begin(), seconds.end(), qint64(0));
        const double perSecond = cputime::median(seconds);
        qInfo("%s: %lld ticks in %d s (median %.1f a second), %d frames", qPrintable(source), ticks, spanSeconds,
              perSecond, frames);
        QVERIFY2(ticks > 0, "the saver is gone");
        (source == QLatin1String("ac") ? acTicks : batteryTicks).append(perSecond);
    }
    for (double battery : qAsConst(batteryTicks)) {
        for (double ac : qAsConst(acTicks)) {
            QVERIFY2(battery <= batteryShare * ac,
                     qPrintable(QStringLiteral("%1 ticks a second on battery, %2 on AC").arg(battery).arg(ac)));
        }
    }
    endAnyway.dismiss();
    x->tapKey("a");
    QCOMPARE(run.ask("wait 30000"), QStringLiteral("exit 0"));
}

QTEST_MAIN(TestWineBatteryPace)
#include "tst_winebatterypace.moc"
