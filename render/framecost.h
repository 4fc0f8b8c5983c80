#ifndef FRAMECOST_H
#define FRAMECOST_H

#include <QByteArray>
#include <QSize>

// What a frame of the scene is expected to cost before any was drawn, where
// that can be known: on a software renderer the pixels are computed on the
// processor, at a cost that grows with their number and shrinks with the
// threads that share them. softwareNsPerPixel is the scene's cost of a pixel
// on one thread of llvmpipe (SceneDescription); softpipe and swrast, which
// compile no shader code and draw on one thread, take many times that.
// 0 where the renderer is a graphics card's, or not known: such frames are
// taken to keep up, and the scale learns from the frames themselves.
double expectedFrameMs(const QByteArray &renderer, const QSize &pixels, double softwareNsPerPixel,
                       int threads);

// The threads llvmpipe draws with: LP_NUM_THREADS when set, else one per
// processor the process may run on.
int softwareRendererThreads();

#endif // FRAMECOST_H
