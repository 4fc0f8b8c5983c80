#ifndef SCENESIZE_H
#define SCENESIZE_H

#include <QSize>
#include <QtGlobal>

// The room the scene asks for in a layout: an inch and a half by an inch at
// the screen's logical resolution (the fraction of a pixel dropped), and
// twice that by preference.
inline QSize minimumSceneSize(int logicalDpiX, int logicalDpiY)
{
    return QSize(logicalDpiX * 3 / 2, logicalDpiY);
}

inline QSize preferredSceneSize(const QSize &minimum)
{
    return minimum * 2.0;
}

// The framebuffer of a widget of the given logical size: Qt makes it the
// size times the device pixel ratio, each side rounded to the nearest pixel.
// With a fractional ratio (1.25, 1.5) that is not what the ratio times the
// size cut to whole pixels gives, and the scene must be told the real one.
inline QSize framebufferPixels(const QSize &logical, qreal devicePixelRatio)
{
    return QSize(qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio));
}

// The smallest logical size whose window, at the given ratio, covers the
// given device pixels. A window's size in device pixels is its logical size
// times the ratio, rounded as above, so at a ratio above 1 some pixel counts
// cannot be met exactly (an odd one at a ratio of 2, for instance); the
// window is then the one pixel larger that still covers them all.
inline QSize logicalSizeCovering(const QSize &devicePixels, qreal devicePixelRatio)
{
    const auto covering = [devicePixelRatio](int pixels) {
        int logical = qMax(0, int(pixels / devicePixelRatio) - 1);
        while (qRound(logical * devicePixelRatio) < pixels)
            ++logical;
        return logical;
    };
    return QSize(covering(devicePixels.width()), covering(devicePixels.height()));
}

#endif // SCENESIZE_H
