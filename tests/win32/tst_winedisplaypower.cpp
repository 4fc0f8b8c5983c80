// The Windows build of the saver in show mode, under wine, told by a stand-in
// for Windows (powerhost.exe) that the console's displays went off, on or
// dimmed, as Windows tells the windows that registered for the console
// display state. The notification reaches the real Blobmere.scr's own
// windows: its data is written into the saver's memory, since the pointer in
// the message cannot cross processes.
//
// What the saver does is read from outside it: the frames it draws and the
// animation time of each from its trace file (BLOBMERE_TRACE), its CPU time
// from /proc, and its windows' extended style through the Windows API.

#include "common/builtpath.h"
#include "powerrun.h"

#include "common/cputime.h"
#include "common/xsession.h"

#include <QtTest>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString powerHost = builtPath(BLOBMERE_POWERHOST);
// How long the saver's cost is measured in each state: long enough that the
// clock ticks of a shared machine's other work do not decide the comparison.
const int spanMs = 8000;

} // namespace

class TestWineDisplayPower : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void topmostWindows();
    void displayState_data();
    void displayState();

private:
    void endWithKey(PowerRun &run);

    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    const QRect screen = QRect(0, 0, 640, 480);
};

void TestWineDisplayPower::initTestCase()
{
    QVERIFY2(QFileInfo::exists(windowsSaver), qPrintable(windowsSaver + " is missing: run tools/build-windows.sh"));
    QVERIFY(QFileInfo::exists(powerHost));
    server.reset(new VirtualDisplay({ screen.size() }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    restartWineServer();
}

void TestWineDisplayPower::cleanupTestCase()
{
    restartWineServer();
}

// A key ends the saver with code 0, whatever state the displays are in.
void TestWineDisplayPower::endWithKey(PowerRun &run)
{
    x->tapKey("a");
    QCOMPARE(run.ask("wait 30000"), QStringLiteral("exit 0"));
}

// Each show-mode window is topmost (WS_EX_TOPMOST), as Windows' own savers
// are, so that no window another program keeps on top stays over the scene.
// Wine stacks the saver above such a window either way, so only the style
// itself can show the fault.
void TestWineDisplayPower::topmostWindows()
{
    PowerRun run(server->name());
    qint64 pid = 0;
    QVERIFY2(run.start(&pid), "the saver drew no frames");
    QCOMPARE(run.ask("windows"), QStringLiteral("window 0 0 640 480 topmost"));
    QCOMPARE(run.host->readLine(10000), QStringLiteral("windows 1"));
    endWithKey(run);
}

void TestWineDisplayPower::displayState_data()
{
    QTest::addColumn<QStringList>("states");
    QTest::newRow("off") << QStringList{ "off" };
    QTest::newRow("dimmed") << QStringList{ "dimmed" };
    QTest::newRow("off, then on") << QStringList{ "off", "on" };
    QTest::newRow("off, then dimmed") << QStringList{ "off", "dimmed" };
}

// The saver's cost with the displays on, then in each state in turn: off,
// it draws no frame and uses under 2% of that CPU time; on or dimmed, it
// draws, and its animation shows the time it would have shown had it drawn
// all along. A key ends it in the last state.
void TestWineDisplayPower::displayState()
{
    QFETCH(QStringList, states);
    PowerRun run(server->name());
    qint64 pid = 0;
    QVERIFY2(run.start(&pid), "the saver drew no frames");

    const qint64 onTicks = cputime::ticksOver(pid, spanMs);
    QVERIFY2(onTicks > 50, qPrintable(QStringLiteral("%1 ticks with the displays on").arg(onTicks)));
    // The animation's time less half the wall clock's: the scene's clock runs
    // at half a unit per second, so this stays the same while it keeps time.
    const auto lag = [](const TraceFrame &frame) { return frame.animation - frame.wall / 2; };
    const double onLag = lag(framesIn(run.tracePath).last());

    for (const QString &state : states) {
        const bool on = state != QLatin1String("off");
        const double sent = wallNow();
        QCOMPARE(run.ask("display " + state.toLatin1()), QStringLiteral("sent 1"));
        // Off, a frame already under way may still finish; on or dimmed,
        // the frames come again.
        if (on) {
            static_cast<void>(QTest::qWaitFor(
                [&] { return !framesBetween(framesIn(run.tracePath), sent, wallNow()).isEmpty(); }, 2000));
        } else {
            cputime::waitForRest(pid, 2000);
        }
        const double from = wallNow();
        const qint64 ticks = cputime::ticksOver(pid, spanMs);
        const QList<TraceFrame> frames = framesBetween(framesIn(run.tracePath), from, wallNow());
        if (on) {
            QVERIFY2(!frames.isEmpty(), qPrintable("no frames with the displays " + state));
            // The first frame since shows the time it would have shown had
            // the saver drawn all along, to a fifth of a second.
            const QList<TraceFrame> since = framesBetween(framesIn(run.tracePath), sent, wallNow());
            const double behind = (onLag - lag(since.first())) * 2;
            QVERIFY2(qAbs(behind) < 0.2,
                     qPrintable(QStringLiteral("the animation is %1 s behind its time").arg(behind)));
            continue;
        }
        QVERIFY2(frames.isEmpty(), qPrintable(QStringLiteral("%1 frames with the displays off").arg(frames.size())));
        qInfo("CPU seconds per minute, displays on: %.1f, off: %.2f (%lld and %lld ticks in %d s)",
              onTicks * 0.6 / (spanMs / 1000.0), ticks * 0.6 / (spanMs / 1000.0), onTicks, ticks,
              spanMs / 1000);
        QVERIFY2(ticks * 50 < onTicks,
                 qPrintable(QStringLiteral("%1 ticks off, %2 on").arg(ticks).arg(onTicks)));
    }
    endWithKey(run);
}

QTEST_MAIN(TestWineDisplayPower)
#include "tst_winedisplaypower.moc"
