#ifndef SAMPLECOUNT_H
#define SAMPLECOUNT_H

#include <QByteArray>

// Whether renderer, an OpenGL driver's GL_RENDERER string, names a renderer
// whose pixels are computed on the processor: Mesa's llvmpipe, softpipe and
// swrast. Not Mesa's old classic rasterizer ("Software Rasterizer"): it
// smooths polygon edges where no samples are asked for, which would draw
// the diagonal between the square's two triangles.
bool isSoftwareRenderer(const QByteArray &renderer);

// The samples a render widget's framebuffer asks for on that renderer: 4,
// or none on a software renderer. The scene is one square over the whole
// framebuffer, so every sample of a pixel takes the colour of the same
// fragment: the samples change no pixel, and a software renderer would pay
// for each of them, and for resolving them, on the processor.
int sceneSampleCount(const QByteArray &renderer);

#endif // SAMPLECOUNT_H
