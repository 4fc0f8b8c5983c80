#include "common/cputime.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"
#include "common/xsession.h"
#include "saver/showrun.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <X11/Xlib.h>

#include <algorithm>

namespace {

// The monitors of the display's one X screen, as xrandr lists them, left to
// right.
QList<QRect> activeMonitors()
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), { QStringLiteral("--listactivemonitors") });
    if (!xrandr.waitForFinished(20000))
        return {};
    // " 1: +DUMMY1 640/169x480/127+800+0  DUMMY1"
    const QRegularExpression line(QStringLiteral(R"(^\s*\d+: \S+ (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+))"),
                                  QRegularExpression::MultilineOption);
    QList<QRect> monitors;
    auto matches = line.globalMatch(QString::fromLocal8Bit(xrandr.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        monitors.append(QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                              match.captured(1).toInt(), match.captured(2).toInt()));
    }
    std::sort(monitors.begin(), monitors.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    return monitors;
}

// Runs xrandr with the arguments (a space-separated list); true when it succeeds.
bool xrandr(const QString &arguments)
{
    if (arguments.isEmpty())
        return true;
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), arguments.split(QLatin1Char(' ')));
    return xrandr.waitForFinished(20000) && xrandr.exitStatus() == QProcess::NormalExit
        && xrandr.exitCode() == 0;
}

// The layout tools/with-dummy-monitors.sh makes: 800x600, 640x480 right of it.
const QString bothMonitors = QStringLiteral(
    "--output DUMMY0 --mode blobmere-800x600 --pos 0x0 --output DUMMY1 --mode blobmere-640x480 --right-of DUMMY0");

} // namespace

// Show mode on one X screen with RandR monitors, the way most multi-monitor
// desktops are set up, while the monitors change under it: each monitor
// shows the scene (or, without OpenGL, black) in a window of its own size,
// no window is left where no monitor is, and a key still ends it with 0.
// tools/with-dummy-monitors.sh runs this test on an Xorg server that has
// two monitors, DUMMY0 (800x600) and DUMMY1 (640x480) right of it. The
// same table runs the Linux build (tst_monitors) and the Windows build
// under wine (tst_winemonitors): see showrun.h.
class TestMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void followsTheMonitors_data();
    void followsTheMonitors();
    void drawsNothingUnseen();

private:
    bool covers(XSession &x, const QList<QRect> &monitors, bool opengl, QString *why);
};

void TestMonitors::initTestCase()
{
    const QList<QRect> monitors = activeMonitors();
    QCOMPARE(monitors.size(), 2);
    QCOMPARE(monitors.at(1).left(), monitors.at(0).right() + 1);   // side by side
    // DUMMY1 can take DUMMY0's mode too.
    QVERIFY(xrandr(QStringLiteral("--addmode DUMMY1 blobmere-800x600")));
    qInfo("the saver: %s", qPrintable(saverprocess::saverName()));
    saverprocess::setUp();
}

void TestMonitors::init()
{
    QVERIFY(xrandr(bothMonitors));
    QCOMPARE(activeMonitors().size(), 2);
}

void TestMonitors::cleanupTestCase()
{
    xrandr(bothMonitors);
    saverprocess::tearDown();
}

// True when each monitor has one full-screen saver window of its size and
// shows the scene (black without OpenGL), and no other saver window is
// there; why says what is not so.
bool TestMonitors::covers(XSession &x, const QList<QRect> &monitors, bool opengl, QString *why)
{
    QList<QRect> windows;
    for (const XWindow &window : x.topLevelWindows(saverprocess::windowClass()))
        windows.append(window.geometry);
    std::sort(windows.begin(), windows.end(),
              [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
    if (windows != monitors) {
        QStringList rects;
        for (const QRect &r : windows)
            rects.append(QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()));
        *why = QStringLiteral("saver windows at: ") + rects.join(QLatin1Char(' '));
        return false;
    }
    for (const QRect &monitor : monitors) {
        const QImage pixels = xprobe::grab(x, 0, monitor);
        const bool shown = opengl ? scenepixels::looksLikeScene(pixels, scenepixels::noBackground, why)
                                  : xprobe::shareOf(pixels, qRgb(0, 0, 0)) == 1.0;
        if (!shown) {
            pixels.save(QStringLiteral("monitors-%1x%2+%3.png")
                            .arg(monitor.width()).arg(monitor.height()).arg(monitor.x()));
            *why = QStringLiteral("monitor at %1,%2: %3").arg(monitor.x()).arg(monitor.y())
                       .arg(opengl ? *why : QStringLiteral("not black"));
            return false;
        }
    }
    return true;
}

void TestMonitors::followsTheMonitors_data()
{
    QTest::addColumn<bool>("opengl");
    QTest::addColumn<QString>("before");     // xrandr arguments before the start
    QTest::addColumn<QString>("change");     // and while it runs
    const QString none;
    const QString secondOff = QStringLiteral("--output DUMMY1 --off");
    const QString secondOn = QStringLiteral("--output DUMMY1 --mode blobmere-640x480 --right-of DUMMY0");
    const QString secondLarger = QStringLiteral("--output DUMMY1 --mode blobmere-800x600 --right-of DUMMY0");
    const QString swapped = QStringLiteral("--output DUMMY1 --pos 0x0 --output DUMMY0 --pos 640x0");
    for (const bool opengl : { true, false }) {
        // Wine passes no QT_* variable on: the Windows build always draws.
        if (!opengl && !showrun::takesQtEnvironment())
            continue;
        const char *kind = opengl ? "scene" : "black";
        QTest::addRow("%s: two monitors", kind) << opengl << none << none;
        QTest::addRow("%s: a monitor added", kind) << opengl << secondOff << secondOn;
        QTest::addRow("%s: a monitor removed", kind) << opengl << none << secondOff;
        QTest::addRow("%s: a monitor's mode changed", kind) << opengl << none << secondLarger;
        QTest::addRow("%s: the monitors swapped places", kind) << opengl << none << swapped;
    }
}

void TestMonitors::followsTheMonitors()
{
    QFETCH(bool, opengl);
    QFETCH(QString, before);
    QFETCH(QString, change);
    XSession x;
    QVERIFY(x.isOpen());
    QCOMPARE(x.screenCount(), 1);
    QVERIFY(xrandr(before));

    // Where the pointer rests, a window is mapped or resized under it: the
    // events that brings must not end the run.
    x.moveMouse(0, 900, 100);
    QStringList environment;
    if (!opengl)
        environment.append(QStringLiteral("QT_XCB_GL_INTEGRATION=none"));
    const std::unique_ptr<SaverProcess> saver = showrun::start(environment);
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(covers(x, activeMonitors(), opengl, &why), qPrintable(why), 60000);

    if (!change.isEmpty()) {
        QVERIFY(xrandr(change));
        QElapsedTimer sinceChange;
        sinceChange.start();
        showrun::monitorsChanged();
        const QList<QRect> monitors = activeMonitors();
        QTRY_VERIFY2_WITH_TIMEOUT(covers(x, monitors, opengl, &why), qPrintable(why), 10000);
        qInfo("covered %lld ms after the change", sinceChange.elapsed());
    }
    // A second in which the change must not end the run; cut short only
    // should it end.
    static_cast<void>(QTest::qWaitFor([&saver] { return !saver->isRunning(); }, 1000));
    QVERIFY2(saver->isRunning(), "the change ended the run");

    x.tapKey("space");
    QVERIFY2(saver->waitForExit(30000), "a key did not end the run");
    QVERIFY(!saver->crashed());
    QCOMPARE(saver->exitCode(), 0);
}

// Windows out of sight (unmapped, as a window manager does to a minimised
// window) ask for no frames: next to no CPU time. Mapped again, each shows
// the scene, and a key ends the run with 0.
void TestMonitors::drawsNothingUnseen()
{
    if (!showrun::cpuTimeIsTheSavers())
        QSKIP("the saver's CPU time is not one process's here");
    XSession x;
    QVERIFY(x.isOpen());
    const QList<QRect> monitors = activeMonitors();
    const std::unique_ptr<SaverProcess> saver = showrun::start();
    QString why;
    QTRY_VERIFY2_WITH_TIMEOUT(covers(x, monitors, true, &why), qPrintable(why), 30000);
    const qint64 pid = saver->processId();
    const qint64 ticksSeen = cputime::ticksOver(pid, 5000);

    QList<unsigned long> windows;
    for (const XWindow &window : x.topLevelWindows(saverprocess::windowClass()))
        windows.append(window.id);
    for (const unsigned long window : windows)
        XUnmapWindow(x.handle(), window);
    x.sync();
    QTRY_VERIFY_WITH_TIMEOUT(x.topLevelWindows(saverprocess::windowClass()).isEmpty(), 10000);
    // A frame already under way may still finish.
    cputime::waitForRest(pid, 1000);
    const qint64 ticksUnseen = cputime::ticksOver(pid, 5000);
    qInfo("CPU ticks in 5 s: %lld with the windows seen, %lld unmapped", ticksSeen, ticksUnseen);
    QVERIFY2(ticksUnseen * 50 < ticksSeen, "it keeps drawing windows no one sees");

    for (const unsigned long window : windows)
        XMapWindow(x.handle(), window);
    x.sync();
    QElapsedTimer sinceMapped;
    sinceMapped.start();
    QTRY_VERIFY2_WITH_TIMEOUT(covers(x, monitors, true, &why), qPrintable(why), 10000);
    qInfo("the scene is back %lld ms after the windows were mapped", sinceMapped.elapsed());

    x.tapKey("space");
    QVERIFY2(saver->waitForExit(15000), "a key did not end the run");
    QCOMPARE(saver->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestMonitors)
#include "tst_monitors.moc"
