#include "app/mode.h"
#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QtTest>

namespace {

const QRgb hostColour = qRgb(255, 0, 255);
const QRgb decoyColour = qRgb(0, 255, 0);

QString hex(unsigned long window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// The scene is drawn over the whole of area: none of the host's colour is
// left, and the picture is not one flat colour.
bool sceneFills(XSession &x, const QRect &area)
{
    return scenepixels::looksLikeScene(xprobe::grab(x, 0, area), hostColour);
}

} // namespace

// The saver started the way XScreenSaver starts its hacks: --root with the
// window in XSCREENSAVER_WINDOW, or --window-id. Either way it runs as a
// preview in that window, follows the window's size, and ends when the
// window goes or on SIGTERM. The end with the window, and the one line and
// code 2 without a usable window, are tried with preview mode's in
// tst_previewwindow.
class TestXScreenSaverRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsInTheWindowItIsGiven_data();
    void drawsInTheWindowItIsGiven();
    void rootWithoutAWindowDrawsOnTheRoot_data();
    void rootWithoutAWindowDrawsOnTheRoot();
    void followsTheHostsSize_data();
    void followsTheHostsSize();
    void endsOnSigterm();

private:
    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
};

void TestXScreenSaverRun::initTestCase()
{
    server.reset(new VirtualDisplay({ QSize(480, 360) }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
}

void TestXScreenSaverRun::drawsInTheWindowItIsGiven_data()
{
    // HOST and DECOY stand for the ids of a host window and of another one.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("xscreensaverWindow");   // "-": not set

    QTest::newRow("--root, XSCREENSAVER_WINDOW in hexadecimal")
        << QStringList{ "--root" } << "HOSTHEX";
    QTest::newRow("--root, XSCREENSAVER_WINDOW in decimal")
        << QStringList{ "--root" } << "HOSTDEC";
    QTest::newRow("-root") << QStringList{ "-root" } << "HOSTHEX";
    QTest::newRow("--window-id in hexadecimal") << QStringList{ "--window-id", "HOSTHEX" } << "-";
    QTest::newRow("-window-id in decimal") << QStringList{ "-window-id", "HOSTDEC" } << "-";
    // xscreensaver-settings adds --window-id to the hack's --root.
    QTest::newRow("settings preview: --root --window-id")
        << QStringList{ "--root", "--window-id", "HOSTHEX" } << "DECOYHEX";
}

void TestXScreenSaverRun::drawsInTheWindowItIsGiven()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, xscreensaverWindow);

    const QRect host(40, 30, 200, 150);
    const QRect decoy(260, 30, 100, 80);
    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    const unsigned long decoyWindow = x->createWindow(decoy, 0, decoyColour);
    const auto fillIn = [&](QString text) {
        text.replace(QLatin1String("HOSTHEX"), hex(hostWindow));
        text.replace(QLatin1String("HOSTDEC"), QString::number(hostWindow));
        text.replace(QLatin1String("DECOYHEX"), hex(decoyWindow));
        return text;
    };
    for (QString &argument : arguments)
        argument = fillIn(argument);
    const QString variable = xscreensaverWindow == QLatin1String("-")
        ? QStringLiteral("XSCREENSAVER_WINDOW")
        : QStringLiteral("XSCREENSAVER_WINDOW=") + fillIn(xscreensaverWindow);

    SaverRun saver(arguments, server->name(), { variable });
    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    QVERIFY(child);
    QCOMPARE(x->parentOf(child), hostWindow);
    QCOMPARE(x->geometryOf(child), QRect(QPoint(0, 0), host.size()));
    QTRY_VERIFY_WITH_TIMEOUT(sceneFills(*x, host), 10000);
    QVERIFY(x->children(decoyWindow).isEmpty());
    QCOMPARE(xprobe::shareOf(xprobe::grab(*x, 0, decoy), decoyColour), 1.0);
    QVERIFY(saver.isRunning());

    x->destroyWindow(decoyWindow);
    x->destroyWindow(hostWindow);
    QVERIFY(saver.waitForExit(10000));
    QVERIFY2(saver.standardError().isEmpty(), saver.standardError().constData());
}

void TestXScreenSaverRun::rootWithoutAWindowDrawsOnTheRoot_data()
{
    QTest::addColumn<QString>("variable");
    QTest::newRow("XSCREENSAVER_WINDOW not set") << QStringLiteral("XSCREENSAVER_WINDOW");
    QTest::newRow("XSCREENSAVER_WINDOW empty") << QStringLiteral("XSCREENSAVER_WINDOW=");
}

// With nothing in XSCREENSAVER_WINDOW, --root draws over the whole screen, in
// a window of the root's size.
void TestXScreenSaverRun::rootWithoutAWindowDrawsOnTheRoot()
{
    QFETCH(QString, variable);
    const QRect screen(0, 0, 480, 360);

    SaverRun saver({ QStringLiteral("--root") }, server->name(), { variable });
    QTRY_COMPARE_WITH_TIMEOUT(x->topLevelWindows().size(), 1, 20000);
    const XWindow window = x->topLevelWindows().first();
    QCOMPARE(window.geometry, screen);
    QVERIFY(x->ping(window.id));
    QTRY_VERIFY_WITH_TIMEOUT(sceneFills(*x, screen), 10000);

    // The root never goes: the run lasts until XScreenSaver ends it.
    saver.process().terminate();
    QVERIFY(saver.waitForExit(10000));
    QVERIFY2(quiet(saver.standardError()), saver.standardError().constData());
}

void TestXScreenSaverRun::followsTheHostsSize_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("scale");   // QT_SCALE_FACTOR: the device pixel ratio
    QTest::newRow("--window-id") << QStringLiteral("--window-id") << QStringLiteral("1");
    QTest::newRow("/p") << QStringLiteral("/p") << QStringLiteral("1");
    QTest::newRow("--window-id, ratio 1.5") << QStringLiteral("--window-id") << QStringLiteral("1.5");
}

// XScreenSaver's settings preview resizes its window with the dialog: the
// saver's window takes each new size, in device pixels at any ratio, and the
// scene fills it.
void TestXScreenSaverRun::followsTheHostsSize()
{
    QFETCH(QString, option);
    QFETCH(QString, scale);
    const QRect host(10, 10, 200, 150);
    const unsigned long hostWindow = x->createWindow(host, 0, hostColour);
    SaverRun saver({ option, QString::number(hostWindow) }, server->name(),
                   { QStringLiteral("QT_SCALE_FACTOR=") + scale });
    const unsigned long child = xprobe::embeddedWindow(*x, hostWindow);
    QVERIFY(child);
    QTRY_VERIFY_WITH_TIMEOUT(sceneFills(*x, host), 10000);

    for (const QSize size : { QSize(360, 270), QSize(120, 90) }) {
        QElapsedTimer clock;
        clock.start();
        x->resizeWindow(hostWindow, size);
        QTRY_COMPARE_WITH_TIMEOUT(x->geometryOf(child), QRect(QPoint(0, 0), size), 10000);
        qInfo("The saver's window took %dx%d %lld ms after its host", size.width(),
              size.height(), clock.elapsed());
        QTRY_VERIFY_WITH_TIMEOUT(sceneFills(*x, QRect(host.topLeft(), size)), 10000);
        QVERIFY(x->ping(child));
    }
    QVERIFY(saver.isRunning());
    x->destroyWindow(hostWindow);
}

// XScreenSaver ends its hacks with SIGTERM; the saver's window goes with it
// and the host's stays. The saver leaves SIGTERM to the kernel's default:
// this guards against a handler added later (to tidy up, say) that would
// keep the run from ending, or end it without its window going.
void TestXScreenSaverRun::endsOnSigterm()
{
    const unsigned long hostWindow = x->createWindow(QRect(0, 0, 160, 120), 0, hostColour);
    SaverRun saver({ QStringLiteral("--root") }, server->name(),
                   { QStringLiteral("XSCREENSAVER_WINDOW=") + hex(hostWindow) });
    QVERIFY(xprobe::embeddedWindow(*x, hostWindow));

    saver.process().terminate();
    QVERIFY(saver.waitForExit(10000));
    QTRY_VERIFY(x->children(hostWindow).isEmpty());
    QVERIFY(xprobe::viewable(*x, hostWindow));
    x->destroyWindow(hostWindow);
}

QTEST_GUILESS_MAIN(TestXScreenSaverRun)
#include "tst_xscreensaverrun.moc"
