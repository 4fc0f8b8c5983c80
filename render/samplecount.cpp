#include "render/samplecount.h"

bool isSoftwareRenderer(const QByteArray &renderer)
{
    const QByteArray name = renderer.trimmed().toLower();
    return name.startsWith("llvmpipe") || name.startsWith("softpipe") || name.startsWith("swrast");
}

int sceneSampleCount(const QByteArray &renderer)
{
    return isSoftwareRenderer(renderer) ? 0 : 4;
}
