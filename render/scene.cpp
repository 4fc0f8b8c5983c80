/*
 * Holds a frame's uniforms in a fixed array and describes the metaballs, whose callback fills a
 * new list at each call.
 */
#include "render/scene.h"

#include <cstring>

void SceneUniforms::add(const char *name, float value)
{
    Q_ASSERT(count < capacity);
    // With eight entries held, a ninth trips the assertion in a debug build and is dropped in a
    // release one.
    if (count < capacity)
        values[count++] = SceneUniform{ name, value };
}

float SceneUniforms::value(const char *name) const
{
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(values[i].name, name) == 0)
            return values[i].value;
    }
    return 0.0f;
}

namespace {

SceneUniforms metaballsUniforms(const QSize &pixels, float time)
{
    SceneUniforms uniforms;
    uniforms.add("iHeight", float(pixels.height()));
    uniforms.add("iTime", time);
    uniforms.add("iWidth", float(pixels.width()));
    return uniforms;
}

} // namespace

const SceneDescription &metaballsScene()
{
    // Built at the first call and kept, so references held by widgets stay valid.
    static const SceneDescription scene{ QStringLiteral(":/vertex.glsl"), QStringLiteral(":/fragment.glsl"),
                                         metaballsUniforms, 800.0 };
    return scene;
}
