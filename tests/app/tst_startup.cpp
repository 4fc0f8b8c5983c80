#include "app/mode.h"
#include "common/saverrun.h"
#include "common/xsession.h"

#include <QtTest>

// The built executable, started as the host would start it, opens the windows
// of its mode on a private X server.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void showModeCoversEveryScreen_data()
    {
        QTest::addColumn<QList<QSize>>("screens");
        QTest::newRow("one screen") << QList<QSize>{ QSize(800, 600) };
        QTest::newRow("two screens") << QList<QSize>{ QSize(800, 600), QSize(640, 480) };
    }

    void showModeCoversEveryScreen()
    {
        QFETCH(QList<QSize>, screens);
        VirtualDisplay server(screens);
        QVERIFY(server.isRunning());
        XSession x(server.name());
        QVERIFY(x.isOpen());

        SaverRun saver({ QStringLiteral("/s") }, server.name());
        QTRY_COMPARE_WITH_TIMEOUT(x.topLevelWindows().size(), screens.size(), 20000);

        const QList<XWindow> windows = x.topLevelWindows();
        for (int screen = 0; screen < screens.size(); ++screen) {
            int onScreen = 0;
            for (const XWindow &window : windows) {
                if (window.screen != screen)
                    continue;
                ++onScreen;
                QCOMPARE(window.geometry, QRect(QPoint(0, 0), screens.at(screen)));
            }
            QCOMPARE(onScreen, 1);
        }
        QVERIFY(saver.isRunning());
    }

    void configureModeOpensTheDialog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("/c") << QStringList{ QStringLiteral("/c") };
        QTest::newRow("/c:1234") << QStringList{ QStringLiteral("/c:1234") };
    }

    void configureModeOpensTheDialog()
    {
        QFETCH(QStringList, arguments);
        VirtualDisplay server;
        QVERIFY(server.isRunning());
        XSession x(server.name());

        SaverRun saver(arguments, server.name());
        QTRY_COMPARE_WITH_TIMEOUT(x.topLevelWindows().size(), 1, 20000);
        QCOMPARE(x.topLevelWindows().first().title, QStringLiteral("Settings"));
        QVERIFY(saver.isRunning());
    }

    void previewWithoutHandleEndsAtOnce()
    {
        VirtualDisplay server;
        QVERIFY(server.isRunning());
        XSession x(server.name());

        SaverRun saver({ QStringLiteral("/p") }, server.name());
        QVERIFY(saver.waitForExit(10000));
        QVERIFY(!saver.crashed());
        QCOMPARE(saver.exitCode(), int(ExitNoHostWindow));
        QVERIFY(x.topLevelWindows().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
