#include "common/xerrors.h"
#include "common/xsession.h"
#include "platform/hostwindow.h"

#include <QGuiApplication>
#include <QtTest>

#include <vector>

namespace {

// The screen Qt is given, and the layer with it: the server's second, while
// DISPLAY names the first.
const int qtScreen = 1;
const QSize qtScreenSize(640, 480);

} // namespace

// The X11 host-window layer on its own, against real windows. It works on
// Qt's connection: the application here is given the X server's second
// screen with Qt's -display argument, while DISPLAY names the first.
class TestHostWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void isWindowEndsWithTheWindow();
    void isWindowIsFalseForWhatIsNoWindow_data();
    void isWindowIsFalseForWhatIsNoWindow();
    void getClientRectGivesTheSize_data();
    void getClientRectGivesTheSize();
    void getClientRectOfAGoneWindowIsEmpty();
    void setParentMakesTheChild();
    void setParentToAGoneWindowLeavesTheChild();
    void goneWindowsRaiseNoXError();
    void rootWindowIsTheScreensRoot();

private:
    QScopedPointer<XSession> x;
};

void TestHostWindow::initTestCase()
{
    x.reset(new XSession());
    QVERIFY(x->isOpen());
    QCOMPARE(x->screenCount(), 2);
    xerrors::watch();
}

void TestHostWindow::cleanupTestCase()
{
    xerrors::stopWatching();
}

void TestHostWindow::isWindowEndsWithTheWindow()
{
    const unsigned long window = x->createWindow(QRect(10, 10, 100, 80));
    QVERIFY(hostwindow::isWindow(window));
    x->destroyWindow(window);
    QVERIFY(!hostwindow::isWindow(window));
}

void TestHostWindow::isWindowIsFalseForWhatIsNoWindow_data()
{
    QTest::addColumn<quint64>("handle");
    const unsigned long window = x->createWindow(QRect(0, 0, 20, 20));

    QTest::newRow("zero") << quint64(0);
    QTest::newRow("all ones") << quint64(UINT32_MAX);
    // Cut to 32 bits it would name a live window.
    QTest::newRow("wider than an X id") << ((quint64(1) << 40) | window);
}

void TestHostWindow::isWindowIsFalseForWhatIsNoWindow()
{
    QFETCH(quint64, handle);
    if (sizeof(hostwindow::Handle) < sizeof(quint64) && handle > UINT32_MAX)
        QSKIP("handles are 32 bits here");
    QVERIFY(!hostwindow::isWindow(hostwindow::Handle(handle)));
}

void TestHostWindow::getClientRectGivesTheSize_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("preview area") << QRect(30, 40, 152, 112);
    QTest::newRow("one pixel") << QRect(0, 0, 1, 1);
    QTest::newRow("whole screen") << QRect(0, 0, 640, 480);
    QTest::newRow("partly off screen") << QRect(600, 450, 300, 200);
}

void TestHostWindow::getClientRectGivesTheSize()
{
    QFETCH(QRect, geometry);
    const unsigned long window = x->createWindow(geometry);
    const hostwindow::ClientRect client = hostwindow::getClientRect(window);
    x->destroyWindow(window);
    QCOMPARE(client.left, 0L);
    QCOMPARE(client.top, 0L);
    QCOMPARE(client.right, long(geometry.width()));
    QCOMPARE(client.bottom, long(geometry.height()));
}

void TestHostWindow::getClientRectOfAGoneWindowIsEmpty()
{
    const unsigned long window = x->createWindow(QRect(0, 0, 100, 100));
    x->destroyWindow(window);
    const hostwindow::ClientRect client = hostwindow::getClientRect(window);
    QCOMPARE(client.right, 0L);
    QCOMPARE(client.bottom, 0L);
}

void TestHostWindow::setParentMakesTheChild()
{
    const unsigned long parent = x->createWindow(QRect(50, 50, 200, 150));
    const unsigned long child = x->createWindow(QRect(300, 300, 40, 30));
    hostwindow::setParent(child, parent);
    x->sync();
    QCOMPARE(x->parentOf(child), parent);
    QCOMPARE(x->children(parent), QList<unsigned long>{ child });
    QCOMPARE(x->geometryOf(child).size(), QSize(40, 30));
    x->destroyWindow(parent);
    QVERIFY(!hostwindow::isWindow(child));   // a child goes with its parent
}

void TestHostWindow::setParentToAGoneWindowLeavesTheChild()
{
    const unsigned long gone = x->createWindow(QRect(0, 0, 10, 10));
    x->destroyWindow(gone);
    const unsigned long child = x->createWindow(QRect(0, 0, 40, 30));
    const unsigned long root = x->parentOf(child);
    hostwindow::setParent(child, gone);
    QCOMPARE(x->parentOf(child), root);
    QVERIFY(hostwindow::isWindow(child));
    x->destroyWindow(child);
}

// Every call on a window that has gone, in either role, fails quietly: Qt,
// whose connection the layer shares, hears of no error.
void TestHostWindow::goneWindowsRaiseNoXError()
{
    const unsigned long gone = x->createWindow(QRect(0, 0, 10, 10), qtScreen);
    x->destroyWindow(gone);
    const unsigned long window = x->createWindow(QRect(0, 0, 40, 30), qtScreen);
    QVERIFY(!hostwindow::isWindow(gone));
    QCOMPARE(hostwindow::getClientRect(gone).right, 0L);
    hostwindow::setParent(window, gone);
    hostwindow::setParent(gone, window);
    x->destroyWindow(window);

    // An error would come in on Qt's connection after the requests' answers:
    // one more round trip there, then Qt has reported it once it has handled
    // what came in behind it.
    QVERIFY(!hostwindow::isWindow(window));
    // It comes back within a round trip; the limit only bounds a stuck server.
    QVERIFY2(xerrors::waitForQt(5000), "Qt never handled what its X connection brought in");
    QVERIFY2(xerrors::seen().isEmpty(), qPrintable(xerrors::seen().join(QLatin1Char('\n'))));
}

// Where --root draws when XScreenSaver names no window: the whole of the
// screen the display Qt was given names, not the one of DISPLAY.
void TestHostWindow::rootWindowIsTheScreensRoot()
{
    QVERIFY(hostwindow::hostsFollowXScreenSaver());
    const unsigned long window = x->createWindow(QRect(0, 0, 10, 10), qtScreen);
    const unsigned long root = x->parentOf(window);
    x->destroyWindow(window);
    QCOMPARE(quint64(hostwindow::rootWindow()), quint64(root));
    const hostwindow::ClientRect client = hostwindow::getClientRect(hostwindow::rootWindow());
    QCOMPARE(client.right, long(qtScreenSize.width()));
    QCOMPARE(client.bottom, long(qtScreenSize.height()));
}

int main(int argc, char **argv)
{
    // DISPLAY is ":N", a server with two screens; Qt is given ":N.1".
    QByteArray display = qgetenv("DISPLAY");
    const int dot = display.indexOf('.', display.indexOf(':'));
    if (dot >= 0)
        display.truncate(dot);
    display += '.' + QByteArray::number(qtScreen);
    QByteArray option("-display");
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(option.data());
    arguments.push_back(display.data());
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QGuiApplication application(count, arguments.data());
    TestHostWindow test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_hostwindow.moc"
