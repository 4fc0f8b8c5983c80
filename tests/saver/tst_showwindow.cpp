#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/xprobe.h"

#include <QtTest>

namespace {

const QRgb desktopColour = qRgb(255, 0, 255);

// The one window of a show-mode run on a one-screen server, once its event
// loop handles events; 0 when none comes up.
unsigned long saverWindow(XSession &x, int count = 1)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const QList<XWindow> windows = x.topLevelWindows();
        if (windows.size() == count && x.ping(windows.first().id))
            return windows.first().id;
        QTest::qWait(50);
    }
    return 0;
}

// "key a", "button 3", "release key a", "wheel 4", "moves 11": one step of
// user input, sent through XTest. Moves are synchronised with the saver one
// by one so that each arrives as an event of its own.
void send(XSession &x, unsigned long window, const QString &input)
{
    const QStringList words = input.split(QLatin1Char(' '));
    const QByteArray last = words.last().toLatin1();
    if (words.first() == QLatin1String("key")) {
        x.tapKey(last.constData());
    } else if (words.first() == QLatin1String("button") || words.first() == QLatin1String("wheel")) {
        x.pressButton(last.toUInt());
        x.releaseButton(last.toUInt());
    } else if (words.first() == QLatin1String("release") && words.at(1) == QLatin1String("key")) {
        x.releaseKey(last.constData());
    } else if (words.first() == QLatin1String("release")) {
        x.releaseButton(last.toUInt());
    } else if (words.first() == QLatin1String("moves")) {
        for (int i = 0; i < last.toInt(); ++i) {
            x.moveMouse(0, 20 + 9 * i, 30 + 7 * i);
            // Up to the eleventh the saver must still answer.
            if (i < 11)
                QVERIFY2(x.ping(window), qPrintable(QStringLiteral("move %1").arg(i + 1)));
        }
    }
}

// Held before the saver starts: "key a" or "button 1".
void hold(XSession &x, const QString &input)
{
    const QStringList words = input.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("key"))
        x.pressKey(words.last().toLatin1().constData());
    else if (words.first() == QLatin1String("button"))
        x.pressButton(words.last().toUInt());
}

} // namespace

// Show mode as a user meets it: full-screen windows on every screen, no
// pointer, ended by a key, a button or the twelfth mouse move.
class TestShowWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void input_data();
    void input();
    void eachScreenHasItsOwnWindow_data();
    void eachScreenHasItsOwnWindow();
    void coversTheDesktop_data();
    void coversTheDesktop();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
};

void TestShowWindow::initTestCase()
{
    server.reset(new VirtualDisplay({ QSize(320, 240) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    xprobe::setAutoRepeat(*x, false);
}

void TestShowWindow::input_data()
{
    QTest::addColumn<QString>("held");    // pressed before the saver starts
    QTest::addColumn<QString>("action");  // sent once its window is up
    QTest::addColumn<bool>("ends");

    QTest::newRow("key press") << "" << "key a" << true;
    QTest::newRow("Return") << "" << "key Return" << true;
    QTest::newRow("Shift alone") << "" << "key Shift_L" << true;
    QTest::newRow("Control alone") << "" << "key Control_R" << true;
    QTest::newRow("Tab") << "" << "key Tab" << true;
    QTest::newRow("Backtab") << "" << "key ISO_Left_Tab" << true;
    QTest::newRow("left button") << "" << "button 1" << true;
    QTest::newRow("middle button") << "" << "button 2" << true;
    QTest::newRow("right button") << "" << "button 3" << true;
    QTest::newRow("key release") << "key a" << "release key a" << false;
    QTest::newRow("Shift release") << "key Shift_L" << "release key Shift_L" << false;
    QTest::newRow("button release") << "button 1" << "release button 1" << false;
    QTest::newRow("wheel up") << "" << "wheel 4" << false;
    QTest::newRow("wheel down") << "" << "wheel 5" << false;
    QTest::newRow("wheel left") << "" << "wheel 6" << false;
    QTest::newRow("eleven moves") << "" << "moves 11" << false;
    QTest::newRow("twelve moves") << "" << "moves 12" << true;
}

void TestShowWindow::input()
{
    QFETCH(QString, held);
    QFETCH(QString, action);
    QFETCH(bool, ends);

    if (!held.isEmpty())
        hold(*x, held);
    SaverRun saver({ QStringLiteral("/s") }, server->name());
    const unsigned long window = saverWindow(*x);
    QVERIFY(window);

    send(*x, window, action);
    if (QTest::currentTestFailed())
        return;
    if (ends) {
        QVERIFY(saver.waitForExit(10000));
        QVERIFY(!saver.crashed());
        QCOMPARE(saver.exitCode(), 0);
    } else {
        // The first answer follows the input; the second shows that the
        // event loop still runs after it.
        QVERIFY(x->ping(window));
        QVERIFY(x->ping(window));
        QVERIFY(saver.isRunning());
    }
}

void TestShowWindow::eachScreenHasItsOwnWindow_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::newRow("one screen") << QList<QSize>{ QSize(320, 240) };
    QTest::newRow("two screens") << QList<QSize>{ QSize(320, 240), QSize(256, 192) };
}

// On every X screen one window, covering it, without a pointer; each counts
// its own moves, so six over each screen end nothing.
void TestShowWindow::eachScreenHasItsOwnWindow()
{
    QFETCH(QList<QSize>, sizes);
    VirtualDisplay screens(sizes);
    QVERIFY(screens.isRunning());
    XSession x2(screens.name());
    QCOMPARE(x2.screenCount(), sizes.size());
    x2.moveMouse(sizes.size() - 1, 10, 10);
    QVERIFY(!xprobe::pointerInvisible(x2));   // the root's pointer shows

    SaverRun saver({ QStringLiteral("/s") }, screens.name());
    QTRY_COMPARE_WITH_TIMEOUT(x2.topLevelWindows().size(), sizes.size(), 20000);
    const QList<XWindow> windows = x2.topLevelWindows();
    QVector<unsigned long> onScreen(sizes.size(), 0);
    for (const XWindow &window : windows) {
        QVERIFY(window.screen >= 0 && window.screen < sizes.size());
        QCOMPARE(window.geometry, QRect(QPoint(0, 0), sizes.at(window.screen)));
        QVERIFY2(!onScreen.at(window.screen), "two windows on one screen");
        onScreen[window.screen] = window.id;
    }

    // Screen 0 last: this Xvfb aborts at shutdown when the pointer was left
    // on another screen.
    for (int screen = sizes.size() - 1; screen >= 0; --screen) {
        for (int i = 0; i < 6; ++i) {
            x2.moveMouse(screen, 30 + 11 * i, 20 + 13 * i);
            const QByteArray where = QStringLiteral("screen %1, move %2").arg(screen).arg(i + 1).toLatin1();
            QVERIFY2(x2.ping(onScreen.at(screen)), where.constData());
            QVERIFY2(xprobe::pointerInvisible(x2), where.constData());
        }
    }
    for (unsigned long window : onScreen)
        QVERIFY(x2.ping(window));
    QVERIFY(saver.isRunning());
}

void TestShowWindow::coversTheDesktop_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("black");   // all black: nothing to draw with

    QTest::newRow("ratio 1") << QStringList() << false;
    QTest::newRow("ratio 1.25") << QStringList{ "QT_SCALE_FACTOR=1.25" } << false;
    QTest::newRow("ratio 1.5") << QStringList{ "QT_SCALE_FACTOR=1.5" } << false;
    QTest::newRow("ratio 2") << QStringList{ "QT_SCALE_FACTOR=2" } << false;
    QTest::newRow("no OpenGL") << QStringList{ "QT_XCB_GL_INTEGRATION=none" } << true;
}

// Over an ordinary desktop window the saver's window lies on top, asks to be
// full screen and leaves no pixel of the desktop showing, at every device
// pixel ratio; without OpenGL it is black, and a key still ends the run.
void TestShowWindow::coversTheDesktop()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, black);

    const QRect screenRect(0, 0, 320, 240);
    const unsigned long desktop = x->createWindow(screenRect, 0, desktopColour);
    QTRY_VERIFY(xprobe::shareOf(xprobe::grab(*x, 0, screenRect), desktopColour) > 0.99);

    SaverRun saver({ QStringLiteral("/s") }, server->name(), environment);
    const unsigned long window = saverWindow(*x);
    QVERIFY(window);
    QCOMPARE(x->geometryOf(window), screenRect);
    QVERIFY(xprobe::asksForFullScreen(*x, window));
    const QList<unsigned long> stack = xprobe::stacking(*x, 0);
    QVERIFY(stack.indexOf(window) > stack.indexOf(desktop));
    QTRY_VERIFY_WITH_TIMEOUT(xprobe::shareOf(xprobe::grab(*x, 0, screenRect), desktopColour) == 0.0, 10000);
    if (black)
        QCOMPARE(xprobe::shareOf(xprobe::grab(*x, 0, screenRect), qRgb(0, 0, 0)), 1.0);

    x->tapKey("a");
    QVERIFY(saver.waitForExit(10000));
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), 0);
    x->destroyWindow(desktop);
}

QTEST_GUILESS_MAIN(TestShowWindow)
#include "tst_showwindow.moc"
