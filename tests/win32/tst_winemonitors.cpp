// The Windows saver under wine on one X screen with two monitors side by
// side, as most multi-monitor desktops are: Windows sees two monitors, and
// show mode covers each with a full-screen window of its own. Runs on the
// display that tools/with-dummy-monitors.sh makes (800x600, then 640x480).

#include "winetest.h"

#include "common/xsession.h"

#include <QtTest>

class TestWineMonitors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        x.reset(new XSession());
        QVERIFY(x->isOpen());
        restartWineServer();
    }

    void cleanupTestCase()
    {
        restartWineServer();
    }

    void aWindowCoversEachMonitor()
    {
        const QList<QRect> monitors = { QRect(0, 0, 800, 600), QRect(800, 0, 640, 480) };
        WineRun saver(QStringLiteral(BLOBMERE_WINDOWS_SCR), { QStringLiteral("/s") }, QString());
        for (int i = 0; i < monitors.size(); ++i)
            QVERIFY(waitForScene(*x, monitors.at(i), QStringLiteral("wine-monitor-%1.png").arg(i)));

        QList<QRect> covered;
        for (const XWindow &window : x->topLevelWindows(QStringLiteral("blobmere.scr")))
            covered.append(window.geometry);
        std::sort(covered.begin(), covered.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
        QCOMPARE(covered, monitors);

        x->tapKey("space");
        QVERIFY2(saver.waitForExit(30000), "the saver is still running");
        QCOMPARE(saver.exitCode(), 0);
    }

private:
    QScopedPointer<XSession> x;
};

QTEST_MAIN(TestWineMonitors)
#include "tst_winemonitors.moc"
