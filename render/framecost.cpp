#include "render/framecost.h"

#include "render/samplecount.h"

#include <QThread>
#include <QtGlobal>

namespace {

// softpipe interprets each fragment's shader, about this many times slower
// than one thread of llvmpipe's compiled code (docs/performance.md).
constexpr double interpretedFactor = 50.0;

} // namespace

double expectedFrameMs(const QByteArray &renderer, const QSize &pixels, double softwareNsPerPixel,
                       int threads)
{
    if (!isSoftwareRenderer(renderer) || pixels.isEmpty())
        return 0.0;
    const double count = double(pixels.width()) * pixels.height();
    const QByteArray name = renderer.trimmed().toLower();
    if (name.startsWith("llvmpipe"))
        return count * softwareNsPerPixel / qMax(1, threads) / 1e6;
    return count * softwareNsPerPixel * interpretedFactor / 1e6;
}

int softwareRendererThreads()
{
    bool ok = false;
    const int threads = qEnvironmentVariableIntValue("LP_NUM_THREADS", &ok);
    // 0 draws on the calling thread alone.
    return ok && threads >= 0 ? qMax(1, threads) : QThread::idealThreadCount();
}
