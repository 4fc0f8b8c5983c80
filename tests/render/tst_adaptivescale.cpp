#include "render/adaptivescale.h"
#include "render/framepace.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// A machine as the scale sees it: the milliseconds of frame n drawn at scale s.
using Machine = std::function<double(int n, double s)>;

// Drawing costs a fixed part plus a part that grows with the pixel count.
Machine pixelCost(double fixedMs, double fullMs)
{
    return [=](int, double s) { return fixedMs + fullMs * s * s; };
}

// Every period-th frame, run frames in a row take lateMs (the machine busy
// for a moment), the others as machine says.
Machine withLateFrames(Machine machine, int period, int run, double lateMs)
{
    return [=](int n, double s) { return n % period < run ? lateMs : machine(n, s); };
}

// From frame from on, another machine (the load went away).
Machine changingAt(int from, Machine before, Machine after)
{
    return [=](int n, double s) { return n < from ? before(n, s) : after(n, s); };
}

} // namespace

Q_DECLARE_METATYPE(Machine)

// Frame times in, scale out: a machine model drives the chooser frame by
// frame, and the table says where it must end and how often it may change.
class TestAdaptiveScale : public QObject
{
    Q_OBJECT

private slots:
    void steps()
    {
        QCOMPARE(AdaptiveScale::stepScale(0), 1.0);
        QCOMPARE(AdaptiveScale::stepScale(AdaptiveScale::stepCount - 1), 0.125);
        for (int step = 1; step < AdaptiveScale::stepCount; ++step)
            QVERIFY(AdaptiveScale::stepScale(step) < AdaptiveScale::stepScale(step - 1));
        // Never below the floor, whatever is asked.
        QCOMPARE(AdaptiveScale::stepScale(AdaptiveScale::stepCount + 3), 0.125);
    }

    void followsTheFrameTimes_data()
    {
        QTest::addColumn<Machine>("machine");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("finalScale");
        QTest::addColumn<int>("maxChanges");
        // The repaint interval the frames are held to, and from which frame
        // on it is the mains interval (-1: never changes).
        QTest::addColumn<double>("interval");
        QTest::addColumn<int>("mainsFrom");

        const double s2 = AdaptiveScale::stepScale(2);
        QTest::newRow("keeps up") << pixelCost(2, 22) << false << 2000 << 1.0 << 0 << 25.0 << -1;
        QTest::newRow("keeps up, a display at 60 Hz")
            << Machine([](int n, double) { return n % 2 ? 33.3 : 17.0; }) << false << 2000 << 1.0 << 0 << 25.0 << -1;
        QTest::newRow("keeps up, a late frame now and then")
            << withLateFrames(pixelCost(2, 20), 5, 1, 400) << false << 2000 << 1.0 << 0 << 25.0 << -1;
        QTest::newRow("keeps up, two late frames in a row now and then")
            << withLateFrames(pixelCost(2, 20), 9, 2, 400) << false << 2000 << 1.0 << 0 << 25.0 << -1;
        // 32 ms at full size: 0.79 of the width would take 20; the next
        // step, 0.71, is the first at or below that, and the step above it
        // would be too slow again, so it stays.
        QTest::newRow("a little too slow") << pixelCost(0, 32) << false << 2000 << s2 << 1 << 25.0 << -1;
        QTest::newRow("a slide show goes to the floor at once") << pixelCost(0, 1000) << false << 20 << 0.125 << 1 << 25.0 << -1;
        QTest::newRow("slow even at the floor stays there") << pixelCost(60, 1000) << false << 2000 << 0.125 << 1 << 25.0 << -1;
        QTest::newRow("pinned") << pixelCost(0, 1000) << true << 2000 << 1.0 << 0 << 25.0 << -1;
        QTest::newRow("the load goes away: back to full resolution")
            << changingAt(100, pixelCost(0, 1000), pixelCost(2, 10)) << false << 300 << 1.0 << 13 << 25.0 << -1;
        // Above 0.6 of the width a frame takes 40 ms, below it the pixel
        // cost of 36 ms at full size: each step up to 0.71 looks affordable
        // and is not. It tries again, each time after twice as many frames
        // up to 1024 (some 25 s at 40 frames a second): about 50 changes
        // where a fixed wait of 8 frames would make some 3000.
        QTest::newRow("a step up that does not hold is tried ever more rarely")
            << Machine([](int, double s) { return s > 0.6 ? 40.0 : 36.0 * s * s; }) << false << 20000 << 0.0 << 50 << 25.0 << -1;
        // On battery the frames are held to 50 ms: what is too slow for 25
        // keeps up there, and a machine twice as slow ends where the faster
        // one does at 25. Back on mains, the frames are held to 25 again.
        QTest::newRow("on battery, 40 ms frames keep up") << pixelCost(2, 38) << false << 2000 << 1.0 << 0 << 50.0 << -1;
        QTest::newRow("on battery, a little too slow") << pixelCost(0, 64) << false << 2000 << s2 << 1 << 50.0 << -1;
        QTest::newRow("back on mains, 40 ms frames are drawn smaller")
            << pixelCost(2, 38) << false << 2000 << s2 << 1 << 50.0 << 100;
    }

    void followsTheFrameTimes()
    {
        QFETCH(Machine, machine);
        QFETCH(bool, pinned);
        QFETCH(int, frames);
        QFETCH(double, finalScale);
        QFETCH(int, maxChanges);
        QFETCH(double, interval);
        QFETCH(int, mainsFrom);

        AdaptiveScale scale(pinned, interval);
        int changes = 0;
        for (int n = 0; n < frames; ++n) {
            if (n == mainsFrom)
                scale.setIntervalMs(FramePace::mainsIntervalMs);
            const double before = scale.scale();
            const bool changed = scale.addFrame(machine(n, scale.scale()));
            QCOMPARE(changed, scale.scale() != before);
            changes += changed ? 1 : 0;
            QVERIFY(scale.scale() >= 0.125);
        }
        if (finalScale > 0)
            QCOMPARE(scale.scale(), finalScale);
        else
            QVERIFY2(scale.scale() < 0.6, "ends below the step that does not hold");
        QVERIFY2(changes <= maxChanges, qPrintable(QStringLiteral("%1 changes").arg(changes)));
        QCOMPARE(scale.isPinned(), pinned);
    }

    // The first frame's scale from what a full-resolution frame is expected
    // to cost; then the frames themselves decide, and a machine faster than
    // expected climbs back to full resolution.
    void startsWhereTheCostSays_data()
    {
        QTest::addColumn<double>("fullFrameMs");
        QTest::addColumn<double>("interval");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("framesBefore");
        QTest::addColumn<double>("startScale");

        const double s3 = AdaptiveScale::stepScale(3);
        QTest::newRow("cost unknown (a graphics card)") << 0.0 << 25.0 << false << 0 << 1.0;
        QTest::newRow("keeps up") << 20.0 << 25.0 << false << 0 << 1.0;
        QTest::newRow("late, but not slow") << 31.0 << 25.0 << false << 0 << 1.0;
        // Four fifths of 25 ms is 0.67 of the width at 45 ms: the first step
        // at or below that.
        QTest::newRow("a little too slow") << 45.0 << 25.0 << false << 0 << s3;
        QTest::newRow("on battery, 45 ms keeps up") << 45.0 << 50.0 << false << 0 << 1.0;
        // 3 s: the floor's scene, 47 ms, is within firstSceneMs.
        QTest::newRow("slow, the floor quick enough: the floor") << 3000.0 << 25.0 << false << 0 << 0.125;
        // Where even the floor would take longer than firstSceneMs, the first
        // frame goes below it, down the same steps to a thirty-second at most.
        QTest::newRow("floor too slow: one step below") << 4500.0 << 25.0 << false << 0 << std::pow(2.0, -13 / 4.0);
        QTest::newRow("floor slower still: two steps below") << 6000.0 << 25.0 << false << 0 << std::pow(2.0, -14 / 4.0);
        // 36.9 s: softpipe's predicted full frame at 1280x720; 51 ms at 48x27.
        QTest::newRow("softpipe at 1280x720: seven steps below") << 36864.0 << 25.0 << false << 0 << std::pow(2.0, -19 / 4.0);
        QTest::newRow("slower than any step: a thirty-second") << 1e9 << 25.0 << false << 0 << 0.03125;
        // llvmpipe at 3840x2160 on two threads, 52 ms at the floor.
        QTest::newRow("llvmpipe at 3840x2160, two threads: the floor") << 3318.0 << 25.0 << false << 0 << 0.125;
        QTest::newRow("on battery, floor too slow") << 4500.0 << 50.0 << false << 0 << std::pow(2.0, -13 / 4.0);
        QTest::newRow("pinned, floor too slow") << 36864.0 << 25.0 << true << 0 << 1.0;
        QTest::newRow("too late for below the floor: a frame was timed") << 36864.0 << 25.0 << false << 1 << 1.0;
        QTest::newRow("pinned") << 9000.0 << 25.0 << true << 0 << 1.0;
        QTest::newRow("too late: a frame was timed") << 9000.0 << 25.0 << false << 1 << 1.0;
    }

    void startsWhereTheCostSays()
    {
        QFETCH(double, fullFrameMs);
        QFETCH(double, interval);
        QFETCH(bool, pinned);
        QFETCH(int, framesBefore);
        QFETCH(double, startScale);

        AdaptiveScale scale(pinned, interval);
        for (int n = 0; n < framesBefore; ++n)
            scale.addFrame(10);
        scale.startFor(fullFrameMs);
        QCOMPARE(scale.scale(), startScale);

        // The machine turns out fast: full resolution within a few hundred
        // frames, and from the first frame on never below the floor.
        const Machine fast = pixelCost(2, 10);
        for (int n = 0; n < 400; ++n) {
            scale.addFrame(fast(n, scale.scale()));
            QVERIFY2(scale.scale() >= AdaptiveScale::stepScale(AdaptiveScale::stepCount - 1),
                     qPrintable(QString::number(n)));
        }
        QCOMPARE(scale.scale(), 1.0);
    }

    // A first frame below the floor is the only one: however slow the frames
    // after it, they are drawn at the floor.
    void belowTheFloorOnlyTheFirstFrame()
    {
        AdaptiveScale scale(false, 25.0);
        scale.startFor(36864.0);
        QCOMPARE(scale.scale(), std::pow(2.0, -19 / 4.0));
        QCOMPARE(scale.sceneSize(QSize(1280, 720)), QSize(48, 27));
        QVERIFY(scale.addFrame(1300.0));
        QCOMPARE(scale.scale(), 0.125);
        QCOMPARE(scale.sceneSize(QSize(1280, 720)), QSize(160, 90));
        for (int n = 0; n < 50; ++n) {
            QVERIFY(!scale.addFrame(1300.0));
            QCOMPARE(scale.scale(), 0.125);
        }
    }

    void sceneSizeKeepsTheAspect_data()
    {
        QTest::addColumn<int>("slowFrames");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("scene");

        QTest::newRow("full resolution") << 0 << QSize(1920, 1080) << QSize(1920, 1080);
        QTest::newRow("floor") << 3 << QSize(1920, 1080) << QSize(240, 135);
        QTest::newRow("floor, odd size") << 3 << QSize(121, 81) << QSize(15, 10);
        QTest::newRow("floor, a tiny preview keeps a pixel") << 3 << QSize(2, 1) << QSize(1, 1);
    }

    void sceneSizeKeepsTheAspect()
    {
        QFETCH(int, slowFrames);
        QFETCH(QSize, full);
        QFETCH(QSize, scene);

        AdaptiveScale scale(false, FramePace::mainsIntervalMs);
        for (int n = 0; n < slowFrames; ++n)
            scale.addFrame(1000);
        QCOMPARE(scale.sceneSize(full), scene);
    }

    void environmentPins_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("set");
        QTest::addColumn<bool>("pinned");

        QTest::newRow("unset") << QByteArray() << false << false;
        QTest::newRow("empty") << QByteArray() << true << false;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("1") << QByteArray("1") << true << true;
        QTest::newRow("yes") << QByteArray("yes") << true << true;
    }

    void environmentPins()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, set);
        QFETCH(bool, pinned);

        if (set)
            qputenv("BLOBMERE_FULL_RESOLUTION", value);
        else
            qunsetenv("BLOBMERE_FULL_RESOLUTION");
        QCOMPARE(AdaptiveScale::pinnedByEnvironment(), pinned);
        qunsetenv("BLOBMERE_FULL_RESOLUTION");
    }
};

QTEST_GUILESS_MAIN(TestAdaptiveScale)
#include "tst_adaptivescale.moc"
