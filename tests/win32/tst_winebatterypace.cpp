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

namespace {

// How long the saver's cost is measured in each state.
const int spanMs = 8000;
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

// The saver's cost in each state for the same span: every span on battery
// or a UPS costs at most 60% of every span on AC, before and after it. A key
// ends it in the last state.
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

    QList<qint64> batteryTicks;
    QList<qint64> acTicks;
    for (const QString &source : sources) {
        const QString sent = run.ask("source " + source.toLatin1());
        QVERIFY2(sent.startsWith(QLatin1String("sent ")), qPrintable(sent));
        // The saver hears of it at once: the span is the measurement.
        const double from = wallNow();
        const qint64 ticks = cputime::ticksOver(pid, spanMs);
        const int frames = framesBetween(framesIn(run.tracePath), from, wallNow()).size();
        qInfo("%s: %lld ticks, %d frames in %d s", qPrintable(source), ticks, frames, spanMs / 1000);
        QVERIFY2(ticks > 0, "the saver is gone");
        (source == QLatin1String("ac") ? acTicks : batteryTicks).append(ticks);
    }
    for (qint64 battery : qAsConst(batteryTicks)) {
        for (qint64 ac : qAsConst(acTicks)) {
            QVERIFY2(battery <= batteryShare * ac,
                     qPrintable(QStringLiteral("%1 ticks on battery, %2 on AC").arg(battery).arg(ac)));
        }
    }
    endAnyway.dismiss();
    x->tapKey("a");
    QCOMPARE(run.ask("wait 30000"), QStringLiteral("exit 0"));
}

QTEST_MAIN(TestWineBatteryPace)
#include "tst_winebatterypace.moc"
