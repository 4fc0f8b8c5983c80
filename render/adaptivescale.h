#ifndef ADAPTIVESCALE_H
#define ADAPTIVESCALE_H

#include <QSize>
#include <QtGlobal>

// Chooses the resolution the scene is drawn at, as a fraction of the widget's
// width and height, from how long its frames take: where frames come slower
// than the repaint interval the scene is drawn smaller and scaled up, and it
// returns to full resolution as soon as the machine keeps up. No window and no
// OpenGL: frame times in, scale out.
//
// Going down takes three slow frames in a row (a single late frame, a busy
// moment of the machine, changes nothing), and then goes as far down as the
// slowest-but-one of them says is needed, assuming the cost of a frame grows
// with its pixel count. Going up takes a run of frames fast enough that the
// next larger step would still keep up; each time a step up turns out too
// slow soon after, that run must be twice as long the next time, so the scale
// does not swing between two steps. It never goes below the floor, an eighth
// of the width: where even that is too slow (a software renderer at a large
// size), the work done at full size each frame, not the scene, is most of a
// frame. The one exception is the first frame on a renderer predicted to be
// so slow that even the floor's scene would keep the screen waiting: that
// frame goes on down the same steps, to a thirty-second of the width at most,
// so that something is seen soon, and the frames after it start at the floor.
class AdaptiveScale
{
public:
    // The steps, each about 0.84 of the one above (0.71 of its pixels), down
    // to the floor.
    static constexpr int stepCount = 13;
    static double stepScale(int step);

    // pinned: always full resolution. intervalMs: the repaint interval, in
    // milliseconds, that the frames are held to (FramePace's).
    AdaptiveScale(bool pinned, double intervalMs);

    // The repaint interval changed: the frames are held to the new one, the
    // frames timed at the old one count no more.
    void setIntervalMs(double intervalMs);
    double intervalMs() const { return interval; }

    // The scale of the steps now chosen: 1 at full resolution, at least 0.125
    // (0.03125 for a first frame below the floor, startFor).
    double scale() const;
    int currentStep() const { return step; }
    bool isPinned() const { return pinned; }

    // Before the first frame: where a frame at full resolution is expected
    // to take fullFrameMs, too slow for the interval, the scale starts where
    // three such frames would have taken it; where it would keep up, it
    // stays at full resolution. Where that is the floor and even a frame at
    // the floor is expected to take longer than firstSceneMs, the first frame
    // alone is drawn smaller still, at the first step below the floor that
    // would take no longer, a thirty-second of the width at most; the first
    // presented frame takes the scale back to the floor. Nothing changes once
    // a frame was timed. 60 ms: on Mesa's softpipe at 1280x720, whose every
    // frame also costs about 0.9 s of Qt 6's composition and 0.17 s of
    // scaling up whatever the scene's size, a first scene of 50 ms (48x27)
    // rather than 140 (80x45) is what brings the scene on the screen within
    // 1.5 s of the start; llvmpipe at 3840x2160 on two threads (52 ms at the
    // floor) stays at the floor.
    static constexpr double firstSceneMs = 60.0;
    static constexpr int firstFrameStepCount = 21;
    void startFor(double fullFrameMs);

    // One presented frame took frameMs milliseconds, at the current scale,
    // from when it was asked for to when it was on the screen. Returns true
    // when that changes the scale.
    bool addFrame(double frameMs);

    // The size the scene is drawn at for a surface of full pixels: full itself
    // at scale 1, else the same aspect scaled, at least one pixel each way.
    QSize sceneSize(const QSize &full) const;

    // Whether the environment asks for full resolution always:
    // BLOBMERE_FULL_RESOLUTION set to anything but empty or 0.
    static bool pinnedByEnvironment();

private:
    void changeTo(int newStep);
    // The first step from first on whose scale is at most wanted, or the floor.
    static int stepAtMost(double wanted, int first);

    bool pinned;
    double interval;
    int step = 0;
    int slowRun = 0;
    double slowTimes[3] = {};
    int fastRun = 0;
    int climbPatience;
    int framesSinceClimb = -1; // -1: the last change was not a step up
    bool skipNext = false;
    bool framesSeen = false;
};

#endif // ADAPTIVESCALE_H
