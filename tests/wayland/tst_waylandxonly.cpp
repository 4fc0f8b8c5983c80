#include "common/saverrun.h"
#include "common/xsession.h"
#include "common/xprobe.h"

#include "swaysession.h"

#include <QElapsedTimer>
#include <QtTest>

// --root, --window-id and /p name X windows. Started inside a Wayland
// session, where Qt would pick Wayland, they run on X all the same; where
// there is no X display they say so in one line and end with code 2 at once.
class TestWaylandXOnly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutXDisplay_data();
    void withoutXDisplay();
    void drawsInTheXWindow_data();
    void drawsInTheXWindow();

private:
    QScopedPointer<SwaySession> session;
    // Open for the whole test: the X server resets when its last client
    // goes, and a connection made during the reset fails.
    QScopedPointer<XSession> x;
};

void TestWaylandXOnly::initTestCase()
{
    session.reset(new SwaySession({ QSize(640, 360) }));
    QVERIFY2(session->error().isEmpty(), qPrintable(session->error()));
    x.reset(new XSession());
    QVERIFY(x->isOpen());
}

void TestWaylandXOnly::cleanupTestCase()
{
    if (session)
        QVERIFY(session->stop());
}

void TestWaylandXOnly::withoutXDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("--root") << QStringList{ "--root" } << QStringList();
    QTest::newRow("--root, XSCREENSAVER_WINDOW")
        << QStringList{ "--root" } << QStringList{ "XSCREENSAVER_WINDOW=0x400007" };
    QTest::newRow("-window-id") << QStringList{ "-window-id", "0x400007" } << QStringList();
    QTest::newRow("/p") << QStringList{ "/p", "4194311" } << QStringList();
    QTest::newRow("/p, xcb chosen") << QStringList{ "/p", "4194311" }
                                    << QStringList{ "QT_QPA_PLATFORM=xcb" };
    QTest::newRow("/p, wayland;xcb") << QStringList{ "/p", "4194311" }
                                     << QStringList{ "QT_QPA_PLATFORM=wayland;xcb" };
}

void TestWaylandXOnly::withoutXDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QElapsedTimer clock;
    clock.start();
    SaverRun saver(arguments, QString(), session->saverEnvironment() << environment);
    QVERIFY2(saver.waitForExit(10000), "the saver did not end");
    qInfo("ended after %lld ms", clock.elapsed());
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), 2);
    const QByteArray errors = saver.standardError();
    QCOMPARE(errors.count('\n'), 1);
    QVERIFY2(errors.endsWith("no X display\n"), errors.constData());
    QVERIFY2(errors.startsWith("Blobmere.scr: " + arguments.first().toUtf8()), errors.constData());
}

void TestWaylandXOnly::drawsInTheXWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::newRow("--window-id") << QStringLiteral("--window-id") << QString();
    QTest::newRow("/p") << QStringLiteral("/p") << QString();
    // The fallback list some Wayland desktops set: Wayland first, then X.
    QTest::newRow("--window-id, wayland;xcb") << QStringLiteral("--window-id") << QStringLiteral("wayland;xcb");
    QTest::newRow("/p, wayland;xcb") << QStringLiteral("/p") << QStringLiteral("wayland;xcb");
}

// The test's own X server stands for Xwayland: the saver must draw in the
// X window it is given, and end, with code 0, when that window goes.
void TestWaylandXOnly::drawsInTheXWindow()
{
    QFETCH(QString, option);
    QFETCH(QString, qpaPlatform);
    const unsigned long host = x->createWindow(QRect(0, 0, 320, 180));
    SaverRun saver({ option, QString::number(host) }, qEnvironmentVariable("DISPLAY"),
                   session->saverEnvironment() << QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY")
                                               << (qpaPlatform.isEmpty() ? QStringLiteral("QT_QPA_PLATFORM")
                                                                         : QStringLiteral("QT_QPA_PLATFORM=") + qpaPlatform));
    QVERIFY2(xprobe::embeddedWindow(*x, host, 60000) != 0, saver.standardError().constData());
    QVERIFY(!session->tree().contains("Blobmere"));
    x->destroyWindow(host);
    QVERIFY2(saver.waitForExit(15000), "the saver outlived its window");
    QVERIFY(!saver.crashed());
    QCOMPARE(saver.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWaylandXOnly)
#include "tst_waylandxonly.moc"
