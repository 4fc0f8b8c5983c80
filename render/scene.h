#ifndef SCENE_H
#define SCENE_H

#include <QSize>
#include <QString>

// A scene as the code that draws it sees it: the two shader resources that
// make its pixels, and the uniforms it is handed each frame. The render
// widget, the OpenGL check, the upscaling pass, the frame renderer and the
// tests' reference all take one; none of them names a shader or a uniform of
// its own. A second scene is a second description.
struct SceneUniform
{
    const char *name;
    float value;
};

// The uniforms of one frame, in the order they are set: a few, held without
// allocating, as each frame sets them.
struct SceneUniforms
{
    static constexpr int capacity = 8;
    SceneUniform values[capacity] = {};
    int count = 0;

    void add(const char *name, float value);
    // The value of the uniform called name; 0 when there is none.
    float value(const char *name) const;
};

struct SceneDescription
{
    // Resource paths of the vertex shader (it places the unit square drawn
    // over the surface, and serves the upscaling pass too) and the fragment
    // shader.
    QString vertexShader;
    QString fragmentShader;
    // The uniforms of a frame drawn over pixels (the surface's size in
    // device pixels) at time, the scene's clock (animationtime.h).
    SceneUniforms (*uniforms)(const QSize &pixels, float time);
    // What a pixel of the scene costs one processor of Mesa's llvmpipe, in
    // nanoseconds, as measured (docs/performance.md): where a frame takes
    // its time from its pixel count, the first frame's size is chosen by it.
    double softwareNsPerPixel;
};

// The metaballs: :/vertex.glsl and :/fragment.glsl, with the surface's
// height, the time and its width as iHeight, iTime and iWidth.
const SceneDescription &metaballsScene();

#endif // SCENE_H
