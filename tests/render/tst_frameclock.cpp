#include "render/frameclock.h"
#include "render/framepace.h"

#include <QWidget>
#include <QtTest>

namespace {

// A top-level window with a clock that counts the frames it asks for.
struct ClockedWindow
{
    ClockedWindow()
        : clock(&window, [this] { ++frames; })
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.resize(64, 48);
    }

    bool showAndTick()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window)
            && QTest::qWaitFor([this] { return clock.isTicking(); }, 5000);
    }

    // Whether frames go on being asked for: a few more within a second.
    bool framesComing()
    {
        const int seen = frames;
        return QTest::qWaitFor([this, seen] { return frames >= seen + 3; }, 5000);
    }

    QWidget window;
    int frames = 0;
    FrameClock clock;
};

} // namespace

// The clock asks for frames only while its widget can be seen, hears each
// change as it happens, and asks for one at once when the widget comes
// back; its interval is the process's pace. (A window that the window
// system unmaps, as it minimises it, is the settings dialog's test: it needs
// a window manager.)
class TestFrameClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FramePace::instance()->setOnBattery(false); }

    void waitsForStart()
    {
        ClockedWindow w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QVERIFY(!w.clock.isTicking());
        QCOMPARE(w.frames, 0);
        w.clock.start();
        QVERIFY(w.clock.isTicking());
        QVERIFY(w.frames >= 1);   // the first frame at once
        QVERIFY(w.framesComing());
    }

    void restsOutOfSight_data()
    {
        QTest::addColumn<QString>("away");

        QTest::newRow("hidden") << QStringLiteral("hidden");
        QTest::newRow("the system says no one sees it") << QStringLiteral("not in sight");
    }

    void restsOutOfSight()
    {
        QFETCH(QString, away);
        ClockedWindow w;
        w.clock.start();
        QVERIFY(w.showAndTick());
        QVERIFY(w.framesComing());

        if (away == QLatin1String("hidden"))
            w.window.hide();
        else
            w.clock.setInSight(false);
        QTRY_VERIFY(!w.clock.isTicking());
        const int resting = w.frames;

        if (away == QLatin1String("not in sight")) {
            w.clock.setInSight(true);
            QVERIFY(w.clock.isTicking());
            QCOMPARE(w.frames, resting + 1);   // the first frame at once
        } else {
            w.window.showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(&w.window));
            QTRY_VERIFY(w.clock.isTicking());
        }
        QVERIFY(w.framesComing());
    }

    void aWidgetNeverShownStillDraws()
    {
        ClockedWindow w;
        w.clock.start();
        QVERIFY(w.clock.isTicking());
        QVERIFY(w.framesComing());
    }

    // Every clock follows the pace as it changes, ticking or not.
    void followsThePace()
    {
        ClockedWindow ticking;
        ticking.clock.start();
        QVERIFY(ticking.showAndTick());
        ClockedWindow resting;
        QCOMPARE(ticking.clock.intervalMs(), 25);

        FramePace::instance()->setOnBattery(true);
        QCOMPARE(ticking.clock.intervalMs(), 50);
        QCOMPARE(resting.clock.intervalMs(), 50);
        QVERIFY(ticking.clock.isTicking());
        QVERIFY(ticking.framesComing());
        QVERIFY(!resting.clock.isTicking());

        FramePace::instance()->setOnBattery(false);
        QCOMPARE(ticking.clock.intervalMs(), 25);
        ClockedWindow later;
        QCOMPARE(later.clock.intervalMs(), 25);
    }
};

QTEST_MAIN(TestFrameClock)
#include "tst_frameclock.moc"
