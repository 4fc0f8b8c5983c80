#include "common/saverrun.h"
#include "common/xsession.h"

#include <QtTest>

// The built executable, started as the host would start it without a mode
// or with configure mode's, opens the settings dialog on a private X server.
// Show mode's windows on every screen are tried in tst_showwindow, preview
// mode's, with or without a host, in tst_previewwindow.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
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
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
