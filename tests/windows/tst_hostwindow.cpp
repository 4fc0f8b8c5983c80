#include "common/xsession.h"
#include "platform/hostwindow.h"

#include <QtTest>

// The X11 host-window layer on its own, against real windows of a private
// server. The layer opens its connection from DISPLAY on first use, so the
// server is chosen before any test runs.
class TestHostWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isWindowEndsWithTheWindow();
    void isWindowIsFalseForWhatIsNoWindow_data();
    void isWindowIsFalseForWhatIsNoWindow();
    void getClientRectGivesTheSize_data();
    void getClientRectGivesTheSize();
    void getClientRectOfAGoneWindowIsEmpty();
    void setParentMakesTheChild();
    void setParentToAGoneWindowLeavesTheChild();
    void rootWindowIsTheScreensRoot();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
};

void TestHostWindow::initTestCase()
{
    server.reset(new VirtualDisplay({ QSize(640, 480) }));
    QVERIFY(server->isRunning());
    qputenv("DISPLAY", server->name().toLocal8Bit());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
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

// Where --root draws when XScreenSaver names no window: the whole screen.
void TestHostWindow::rootWindowIsTheScreensRoot()
{
    QVERIFY(hostwindow::hostsFollowXScreenSaver());
    const unsigned long window = x->createWindow(QRect(0, 0, 10, 10));
    const unsigned long root = x->parentOf(window);
    x->destroyWindow(window);
    QCOMPARE(quint64(hostwindow::rootWindow()), quint64(root));
    const hostwindow::ClientRect client = hostwindow::getClientRect(hostwindow::rootWindow());
    QCOMPARE(client.right, 640L);
    QCOMPARE(client.bottom, 480L);
}

QTEST_GUILESS_MAIN(TestHostWindow)
#include "tst_hostwindow.moc"
