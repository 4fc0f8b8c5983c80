#include "app/mode.h"
#include "app/platformchoice.h"

#include <QStringList>
#include <QtTest>

// Command lines that name X windows ask for Qt's X platform where hosts are
// X programs, whatever platform list the user gave, unless it names Wayland
// only; without an X display they end with a line that says why. Everything
// else is left to Qt.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choosePlatform_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hostsAreXWindows");
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QString>("error");

        const QString exe = QStringLiteral("blobmere");
        const QStringList root{ exe, "--root" };
        const QStringList windowId{ exe, "-window-id", "0x400007" };
        const QStringList preview{ exe, "/p", "4194311" };
        const QByteArray x(":0");
        const QString noX = QStringLiteral(" draws in an X window, and DISPLAY names no X display");

        // Inside a Wayland session with Xwayland: X for what names X windows.
        QTest::newRow("--root, X display") << root << true << QByteArray() << x << QByteArray("xcb") << QString();
        QTest::newRow("-window-id, X display") << windowId << true << QByteArray() << x << QByteArray("xcb") << QString();
        QTest::newRow("/p, X display") << preview << true << QByteArray() << x << QByteArray("xcb") << QString();
        QTest::newRow("/P without handle") << QStringList{ exe, "/P" } << true << QByteArray() << x << QByteArray("xcb") << QString();
        // Show and configure mode go where Qt takes them, Wayland or X.
        QTest::newRow("/s") << QStringList{ exe, "/s" } << true << QByteArray() << x << QByteArray() << QString();
        QTest::newRow("/c") << QStringList{ exe, "/c" } << true << QByteArray() << x << QByteArray() << QString();
        QTest::newRow("no argument") << QStringList{ exe } << true << QByteArray() << QByteArray() << QByteArray() << QString();
        QTest::newRow("/s, no X display") << QStringList{ exe, "/s" } << true << QByteArray() << QByteArray() << QByteArray() << QString();
        // Without an X display they cannot run at all.
        QTest::newRow("--root, no X display") << root << true << QByteArray() << QByteArray() << QByteArray() << QString("--root" + noX);
        QTest::newRow("-window-id, no X display") << windowId << true << QByteArray() << QByteArray() << QByteArray() << QString("-window-id" + noX);
        QTest::newRow("/p, no X display") << preview << true << QByteArray() << QByteArray() << QByteArray() << QString("/p" + noX);
        QTest::newRow("xcb chosen, no X display") << root << true << QByteArray("xcb") << QByteArray() << QByteArray() << QString("--root" + noX);
        // A platform the user chose is kept.
        QTest::newRow("xcb chosen") << preview << true << QByteArray("xcb") << x << QByteArray() << QString();
        QTest::newRow("wayland chosen") << root << true << QByteArray("wayland") << x << QByteArray() << QString();
        QTest::newRow("wayland chosen, no X display") << preview << true << QByteArray("wayland") << QByteArray() << QByteArray() << QString();
        // A fallback list: its Wayland entries cannot host these runs.
        QTest::newRow("wayland;xcb") << root << true << QByteArray("wayland;xcb") << x << QByteArray("xcb") << QString();
        QTest::newRow("wayland-egl;xcb:nomitshm") << preview << true << QByteArray("wayland-egl;xcb:nomitshm") << x << QByteArray("xcb:nomitshm") << QString();
        QTest::newRow("xcb;wayland") << windowId << true << QByteArray("xcb;wayland") << x << QByteArray("xcb") << QString();
        QTest::newRow("wayland;xcb, no X display") << preview << true << QByteArray("wayland;xcb") << QByteArray() << QByteArray() << QString("/p" + noX);
        QTest::newRow("wayland;wayland-egl") << root << true << QByteArray("wayland;wayland-egl") << x << QByteArray() << QString();
        QTest::newRow("wayland;offscreen") << root << true << QByteArray("wayland;offscreen") << x << QByteArray("offscreen") << QString();
        QTest::newRow("wayland;xcb, /s") << QStringList{ exe, "/s" } << true << QByteArray("wayland;xcb") << x << QByteArray() << QString();
        QTest::newRow("offscreen chosen") << root << true << QByteArray("offscreen") << QByteArray() << QByteArray() << QString();
        // Windows: handles are its own windows, and there is one platform.
        QTest::newRow("Windows /p") << preview << false << QByteArray() << QByteArray() << QByteArray() << QString();
        QTest::newRow("Windows --root") << root << false << QByteArray() << QByteArray() << QByteArray() << QString();
    }

    void choosePlatform()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hostsAreXWindows);
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platform);
        QFETCH(QString, error);
        const PlatformChoice choice = ::choosePlatform(readCommandLine(arguments), hostsAreXWindows, qpaPlatform, display);
        QCOMPARE(choice.platform, platform);
        QCOMPARE(choice.error, error);
    }
};

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
