#ifndef ANIMATIONTIME_H
#define ANIMATIONTIME_H

#include <QtGlobal>

// The scene's clock: 0.5 per second. The milliseconds are converted to single
// precision first, so past 2^24 ms (about 4 h 40 min) the value is rounded to
// what a float holds before it is scaled.
inline float animationTime(qint64 elapsedMs)
{
    return static_cast<float>(elapsedMs) * 0.0005f;
}

#endif // ANIMATIONTIME_H
