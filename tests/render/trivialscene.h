#ifndef TRIVIALSCENE_H
#define TRIVIALSCENE_H

#include "render/scene.h"

// The render tests' own scene, a second one beside the metaballs: it paints
// each pixel with its position relative to the size it is told (iWidth,
// iHeight), so that coverage and the size uniforms can be read back. Its
// shaders are trivial/*.glsl; it costs next to nothing a pixel.
inline SceneUniforms trivialUniforms(const QSize &pixels, float)
{
    SceneUniforms uniforms;
    uniforms.add("iWidth", float(pixels.width()));
    uniforms.add("iHeight", float(pixels.height()));
    return uniforms;
}

inline const SceneDescription &trivialScene()
{
    static const SceneDescription scene{ QStringLiteral(":/trivial/vertex.glsl"),
                                         QStringLiteral(":/trivial/fragment.glsl"), trivialUniforms, 1.0 };
    return scene;
}

#endif // TRIVIALSCENE_H
