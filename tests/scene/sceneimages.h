#ifndef SCENEIMAGES_H
#define SCENEIMAGES_H

#include <QImage>
#include <QString>

// How far a rendered frame is from the expected one.
struct FrameDifference
{
    int largest = 0;     // largest difference of one channel, in 8-bit steps
    int beyond = 0;      // pixels whose difference exceeds the tolerance
    QImage image;        // each pixel's largest channel difference, times 8
};

FrameDifference compareFrames(const QImage &rendered, const QImage &expected, int tolerance);

// Saves name-rendered.png, name-expected.png and name-diff.png in the current
// directory and returns where they went.
QString saveMismatch(const QString &name, const QImage &rendered, const QImage &expected,
                     const FrameDifference &difference);

#endif // SCENEIMAGES_H
