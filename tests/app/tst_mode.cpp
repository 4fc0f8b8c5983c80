#include "app/mode.h"
#include "app/xscreensaver.h"

#include <QStringList>
#include <QtTest>

Q_DECLARE_METATYPE(Mode)

// The host's command line decides the run: the second character of the first
// argument, in either case. The command lines XScreenSaver gives its hacks
// are told apart in tst_xscreensaver.
class TestMode : public QObject
{
    Q_OBJECT

private slots:
    void selectMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Mode>("mode");

        const QString exe = QStringLiteral("Blobmere.scr");
        QTest::newRow("no argument") << QStringList{ exe } << Mode::Configure;
        QTest::newRow("empty argument") << QStringList{ exe, "" } << Mode::Configure;
        QTest::newRow("s alone") << QStringList{ exe, "s" } << Mode::Configure;
        QTest::newRow("/s") << QStringList{ exe, "/s" } << Mode::Show;
        QTest::newRow("/S") << QStringList{ exe, "/S" } << Mode::Show;
        QTest::newRow("-s") << QStringList{ exe, "-s" } << Mode::Show;
        QTest::newRow("xs") << QStringList{ exe, "xs" } << Mode::Show;
        QTest::newRow("/start") << QStringList{ exe, "/start" } << Mode::Show;
        QTest::newRow("/p 1234") << QStringList{ exe, "/p", "1234" } << Mode::Preview;
        QTest::newRow("/P 1234") << QStringList{ exe, "/P", "1234" } << Mode::Preview;
        QTest::newRow("/p without handle") << QStringList{ exe, "/p" } << Mode::Preview;
        QTest::newRow("/c") << QStringList{ exe, "/c" } << Mode::Configure;
        QTest::newRow("/c:1234") << QStringList{ exe, "/c:1234" } << Mode::Configure;
        QTest::newRow("/a") << QStringList{ exe, "/a" } << Mode::Configure;
        QTest::newRow("/s with extras") << QStringList{ exe, "/s", "/p", "99" } << Mode::Show;
        QTest::newRow("/c then /s") << QStringList{ exe, "/c", "/s" } << Mode::Configure;
        QTest::newRow("p is second only") << QStringList{ exe, "p/" } << Mode::Configure;
        // XScreenSaver's words after a mode letter change nothing.
        QTest::newRow("/s then --root") << QStringList{ exe, "/s", "--root" } << Mode::Show;
        QTest::newRow("/c then --window-id") << QStringList{ exe, "/c", "--window-id", "5" }
                                             << Mode::Configure;
        QTest::newRow("-r") << QStringList{ exe, "-r" } << Mode::Configure;
        QTest::newRow("--Root") << QStringList{ exe, "--Root" } << Mode::Configure;
    }

    void selectMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Mode, mode);
        QCOMPARE(::selectMode(arguments), mode);
        // On X11 an XScreenSaver command line is read before the mode
        // letter: none of these may be taken for one.
        QVERIFY(!isXScreenSaverCommandLine(arguments));
    }

    // Only configure mode has words for a screen reader, and so a use for
    // D-Bus's session bus; XScreenSaver's command lines are previews where
    // hosts follow XScreenSaver, and configure mode on Windows.
    void showsDialogs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("hostsFollowXScreenSaver");
        QTest::addColumn<bool>("dialogs");

        const QString exe = QStringLiteral("Blobmere.scr");
        QTest::newRow("no argument") << QStringList{ exe } << true << true;
        QTest::newRow("/c:1234") << QStringList{ exe, "/c:1234" } << true << true;
        QTest::newRow("/s") << QStringList{ exe, "/s" } << true << false;
        QTest::newRow("/p 1234") << QStringList{ exe, "/p", "1234" } << true << false;
        QTest::newRow("/p without handle") << QStringList{ exe, "/p" } << false << false;
        QTest::newRow("--root") << QStringList{ exe, "--root" } << true << false;
        QTest::newRow("-window-id 5") << QStringList{ exe, "-window-id", "5" } << true << false;
        QTest::newRow("--root on Windows") << QStringList{ exe, "--root" } << false << true;
        QTest::newRow("/c then --root") << QStringList{ exe, "/c", "--root" } << true << true;
    }

    void showsDialogs()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hostsFollowXScreenSaver);
        QFETCH(bool, dialogs);
        QCOMPARE(::showsDialogs(arguments, hostsFollowXScreenSaver), dialogs);
    }

    // The handle of "/c:HWND", taken as carefully as preview's: a whole
    // decimal number that a window handle can be, or nothing.
    void configureOwner_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qulonglong>("owner");

        const QString exe = QStringLiteral("Blobmere.scr");
        QTest::newRow("/c:1234") << QStringList{ exe, "/c:1234" } << 1234ULL;
        QTest::newRow("/C:1234") << QStringList{ exe, "/C:1234" } << 1234ULL;
        QTest::newRow("-c:66012") << QStringList{ exe, "-c:66012" } << 66012ULL;
        QTest::newRow("largest handle") << QStringList{ exe, "/c:4294967295" } << 0xffffffffULL;
        QTest::newRow("no argument") << QStringList{ exe } << 0ULL;
        QTest::newRow("/c") << QStringList{ exe, "/c" } << 0ULL;
        QTest::newRow("/c:") << QStringList{ exe, "/c:" } << 0ULL;
        QTest::newRow("/c:0") << QStringList{ exe, "/c:0" } << 0ULL;
        QTest::newRow("/c:abc") << QStringList{ exe, "/c:abc" } << 0ULL;
        QTest::newRow("/c:12abc") << QStringList{ exe, "/c:12abc" } << 0ULL;
        QTest::newRow("/c:-5") << QStringList{ exe, "/c:-5" } << 0ULL;
        QTest::newRow("/c:+5") << QStringList{ exe, "/c:+5" } << 0ULL;
        QTest::newRow("/c: 5") << QStringList{ exe, "/c: 5" } << 0ULL;
        QTest::newRow("/c:0x1234") << QStringList{ exe, "/c:0x1234" } << 0ULL;
        QTest::newRow("beyond 32 bits") << QStringList{ exe, "/c:4294967296" } << 0ULL;
        QTest::newRow("beyond 64 bits") << QStringList{ exe, "/c:99999999999999999999999" } << 0ULL;
        QTest::newRow("/c 1234, a second argument") << QStringList{ exe, "/c", "1234" } << 0ULL;
        QTest::newRow("/c;1234") << QStringList{ exe, "/c;1234" } << 0ULL;
        QTest::newRow("Arabic-Indic digits") << QStringList{ exe, QStringLiteral("/c:\u0661\u0662") } << 0ULL;
    }

    void configureOwner()
    {
        QFETCH(QStringList, arguments);
        QFETCH(qulonglong, owner);
        QCOMPARE(qulonglong(::configureOwner(arguments)), owner);
    }
};

QTEST_GUILESS_MAIN(TestMode)
#include "tst_mode.moc"
