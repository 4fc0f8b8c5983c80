#include "render/adaptivescale.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// A frame is slow past a quarter more than the interval: the coarse timer
// wanders by a few percent, and on a display synchronised to 60 Hz a frame
// can wait up to 16.7 ms for a refresh before it is on the screen.
constexpr double slowFactor = 1.25;
// A step is taken, up or down, to where frames would take four fifths of the
// interval, leaving room for what else the machine does.
constexpr double aimFactor = 0.8;
constexpr int slowFramesToDrop = 3;
constexpr int baseClimbPatience = 8;
constexpr int maxClimbPatience = 1024;

// 2^(-step/4): step 12 is exactly an eighth, step 20 a thirty-second.
double scaleOfStep(int step)
{
    return std::pow(2.0, -0.25 * step);
}

} // namespace

double AdaptiveScale::stepScale(int step)
{
    return scaleOfStep(qBound(0, step, stepCount - 1));
}

double AdaptiveScale::scale() const
{
    // step is past the floor only for a first frame (startFor).
    return scaleOfStep(step);
}

AdaptiveScale::AdaptiveScale(bool pinned, double intervalMs)
    : pinned(pinned)
    , interval(intervalMs)
    , climbPatience(baseClimbPatience)
{
}

void AdaptiveScale::setIntervalMs(double intervalMs)
{
    if (intervalMs == interval)
        return;
    interval = intervalMs;
    slowRun = 0;
    fastRun = 0;
}

bool AdaptiveScale::pinnedByEnvironment()
{
    const QByteArray value = qgetenv("BLOBMERE_FULL_RESOLUTION").trimmed();
    return !value.isEmpty() && value != "0";
}

QSize AdaptiveScale::sceneSize(const QSize &full) const
{
    if (step == 0)
        return full;
    const double s = scale();
    return QSize(qMax(1, qRound(full.width() * s)), qMax(1, qRound(full.height() * s)));
}

int AdaptiveScale::stepAtMost(double wanted, int first)
{
    int newStep = first;
    while (newStep < stepCount - 1 && stepScale(newStep) > wanted)
        ++newStep;
    return newStep;
}

void AdaptiveScale::startFor(double fullFrameMs)
{
    if (pinned || framesSeen || fullFrameMs <= interval * slowFactor)
        return;
    step = stepAtMost(std::sqrt(interval * aimFactor / fullFrameMs), 1);
    if (step == stepCount - 1) {
        while (step < firstFrameStepCount - 1 && fullFrameMs * scale() * scale() > firstSceneMs)
            ++step;
    }
    // The first frame also makes the framebuffer, and the program's code.
    skipNext = true;
}

void AdaptiveScale::changeTo(int newStep)
{
    const bool climbing = newStep < step;
    if (!climbing && framesSinceClimb >= 0 && framesSinceClimb < 4 * climbPatience)
        climbPatience = qMin(2 * climbPatience, maxClimbPatience);
    framesSinceClimb = climbing ? 0 : -1;
    step = newStep;
    slowRun = 0;
    fastRun = 0;
    // The first frame at a new size also makes its framebuffer.
    skipNext = true;
}

bool AdaptiveScale::addFrame(double frameMs)
{
    if (pinned)
        return false;
    framesSeen = true;
    if (step > stepCount - 1) {
        // The first frame, below the floor, is on the screen: the frames
        // after it are drawn at the floor, the first of them untimed, since
        // it makes its framebuffer.
        step = stepCount - 1;
        skipNext = true;
        return true;
    }
    if (skipNext) {
        skipNext = false;
        return false;
    }
    if (framesSinceClimb >= 0)
        ++framesSinceClimb;

    const double budget = interval * aimFactor;
    if (frameMs > interval * slowFactor) {
        slowTimes[slowRun++] = frameMs;
        fastRun = 0;
        if (slowRun < slowFramesToDrop)
            return false;
        slowRun = 0;
        if (step == stepCount - 1)
            return false;
        std::sort(std::begin(slowTimes), std::end(slowTimes));
        changeTo(stepAtMost(scale() * std::sqrt(budget / slowTimes[1]), step + 1));
        return true;
    }
    slowRun = 0;
    if (step == 0)
        return false;
    const double growth = stepScale(step - 1) / scale();
    fastRun = frameMs * growth * growth <= budget ? fastRun + 1 : 0;
    if (fastRun < climbPatience)
        return false;
    changeTo(step - 1);
    return true;
}
