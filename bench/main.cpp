// blobmere-bench: prints how fast the scene renders on the current OpenGL
// driver. Run it on a 1280x720 screen for the window figure, e.g.
//   XVFB_SCREENS=1280x720 tools/with-xvfb.sh build/blobmere-bench
// and with --window for the window figure alone. With --adaptive, on screens
// of the sizes to compare, e.g.
//   XVFB_SCREENS="1280x720 1280x720 1920x1080 1920x1080" tools/with-xvfb.sh build/blobmere-bench --adaptive
// the frame rates with the adaptive resolution against full resolution.

#include "bench/adaptivebench.h"
#include "framerender/offscreenscene.h"
#include "render/animationtime.h"
#include "render/openglcheck.h"
#include "render/qtblobmere.h"
#include "render/samplecount.h"
#include "render/scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTextStream>


namespace {

QTextStream out(stdout);

// The march as first laid out: all 75 iterations run, each one after the
// stop test doing nothing. The only change is one word on one line.
QByteArray literalMarch(const QByteArray &shipped)
{
    const QByteArray stopTest = "if (d < precis || t > maxd) break;";
    if (shipped.count(stopTest) != 1)
        return QByteArray();
    QByteArray variant = shipped;
    return variant.replace(stopTest, "if (d < precis || t > maxd) continue;");
}

// The frames both shaders draw: three moments spread over the scene, so that
// both are timed on the same pictures. Each is timed twice and the faster
// time kept: other work on the machine only ever adds time.
const int frameCount = 3;
const int repeats = 2;

float frameTime(int i)
{
    return 1.0f + 5.55f * float(i);
}

// Milliseconds for one frame drawn to the end, the best of a few tries.
double timeFrame(OffscreenScene &scene, const QSize &size, float time, int tries = 1)
{
    double best = 0;
    for (int i = 0; i < tries; ++i) {
        QElapsedTimer clock;
        clock.start();
        scene.draw(size, time);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        best = i == 0 ? ms : qMin(best, ms);
    }
    return best;
}

// Counts the frames a render widget actually presents, and notes the scene
// time of each frame it paints (by a clock started just before the widget's,
// so within a millisecond or two of the widget's own).
class CountingWidget : public QtBlobmere
{
public:
    explicit CountingWidget(const QElapsedTimer &clock) : QtBlobmere(nullptr), clock(clock)
    {
        connect(this, &QOpenGLWidget::frameSwapped, this, [this] { ++swaps; });
    }
    int swaps = 0;
    int samples = -1;
    QVector<float> paintTimes;

protected:
    void paintGL() override
    {
        paintTimes.append(animationTime(clock.elapsed()));
        QtBlobmere::paintGL();
        if (samples < 0)
            glGetIntegerv(GL_SAMPLES, &samples);
    }

private:
    const QElapsedTimer &clock;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--adaptive")))
        return runAdaptiveBench(app, out);
    const qint64 windowBudget = qEnvironmentVariableIsSet("BLOBMERE_BENCH_MS")
        ? qEnvironmentVariableIntValue("BLOBMERE_BENCH_MS") : 4000;

    // The samples a render widget asks for on this renderer: none on a
    // software renderer.
    const int samples = sceneSampleCount(probeOpenGL().renderer);
    OffscreenScene shipped(samples);
    OffscreenScene literal(samples);
    if (!shipped.isValid()) {
        out << "no scene: " << shipped.errorString() << '\n';
        return 1;
    }
    QFile file(metaballsScene().fragmentShader);
    file.open(QIODevice::ReadOnly);
    const QByteArray literalSource = literalMarch(file.readAll());
    if (literalSource.isEmpty() || !literal.useFragmentSource(literalSource)) {
        out << "cannot build the literal march: " << literal.errorString() << '\n';
        return 1;
    }
    out << "Qt " << qVersion() << '\n';
    out << "renderer: " << shipped.rendererName() << ", " << shipped.samples() << " samples; "
        << frameCount << " frames per size, best of " << repeats << ", iTime " << frameTime(0) << " to " << frameTime(frameCount - 1) << "\n\n";

    // --window: the saver's window alone, as blobmere-wayland-bench runs it.
    const bool windowOnly = QCoreApplication::arguments().contains(QStringLiteral("--window"));
    const QSize windowSize(1280, 720);
    if (!windowOnly)
        out << "size        shipped ms  literal ms  ratio  same pixels\n";
    for (const QSize size : { QSize(640, 360), windowSize, QSize(1920, 1080) }) {
        if (windowOnly)
            break;
        // The first draw at a size also sets up the framebuffer and the
        // driver's shader variant: not timed.
        shipped.draw(size, frameTime(0));
        literal.draw(size, frameTime(0));
        double shippedMs = 0, literalMs = 0;
        int differing = 0;
        for (int i = 0; i < frameCount; ++i) {
            shippedMs += timeFrame(shipped, size, frameTime(i), repeats);
            literalMs += timeFrame(literal, size, frameTime(i), repeats);
            differing += shipped.image() == literal.image() ? 0 : 1;
        }
        shippedMs /= frameCount;
        literalMs /= frameCount;
        out << QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).leftJustified(10)
            << "  " << QString::number(shippedMs, 'f', 1).rightJustified(10)
            << "  " << QString::number(literalMs, 'f', 1).rightJustified(10)
            << "  " << QString::number(literalMs / shippedMs, 'f', 2).rightJustified(5)
            << "  " << (differing ? QStringLiteral("NO: %1 of %2 frames differ").arg(differing).arg(frameCount)
                                  : QStringLiteral("yes"))
            << '\n';
        out.flush();
    }

    // The saver's own window: a full-screen render widget, its frames counted
    // as they are presented. Its clock starts at construction, like ours. It
    // draws every pixel, as the frame renderer below does: an adaptive
    // widget on a software renderer would draw fewer, and the difference
    // would not be the window's and widget's machinery.
    qputenv("BLOBMERE_FULL_RESOLUTION", "1");
    QElapsedTimer sceneClock;
    sceneClock.start();
    CountingWidget widget(sceneClock);
    widget.setGeometry(app.primaryScreen()->geometry());
    widget.showFullScreen();
    while (widget.swaps < 2 && sceneClock.elapsed() < 20000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const int before = widget.swaps;
    const int firstPaint = widget.paintTimes.size();
    const qint64 startMs = sceneClock.elapsed();
    // At least five frames for a figure, but never wait past a minute.
    while ((sceneClock.elapsed() - startMs < windowBudget || widget.swaps - before < 5)
           && sceneClock.elapsed() - startMs < 60000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 endMs = sceneClock.elapsed();
    const int presented = widget.swaps - before;
    if (presented == 0) {
        out << "the window presented no frame\n";
        return 1;
    }
    const double windowMs = double(endMs - startMs) / presented;
    const QSize drawn = widget.size() * widget.devicePixelRatioF();
    widget.hide();

    // The frame renderer on the very frames the widget painted, at its size:
    // the cost of a frame depends much on what it shows.
    const QVector<float> times = widget.paintTimes.mid(firstPaint);
    const float firstTime = times.value(0), lastTime = times.value(times.size() - 1);
    shipped.draw(drawn, firstTime);
    QElapsedTimer rendererClock;
    rendererClock.start();
    for (float time : times)
        shipped.draw(drawn, time);
    const double rendererMs = double(rendererClock.nsecsElapsed()) / 1e6 / times.size();

    out << "\nfull-screen render widget, " << drawn.width() << 'x' << drawn.height() << ", "
        << widget.samples << " samples: "
        << presented << " frames presented in " << QString::number((endMs - startMs) / 1000.0, 'f', 1) << " s, "
        << QString::number(1000.0 / windowMs, 'f', 2) << " frames/s, " << QString::number(windowMs, 'f', 1) << " ms/frame\n"
        << "frame renderer, the same " << times.size() << " frames (iTime " << QString::number(firstTime, 'f', 2) << " to "
        << QString::number(lastTime, 'f', 2) << "): " << QString::number(1000.0 / rendererMs, 'f', 2) << " frames/s, "
        << QString::number(rendererMs, 'f', 1) << " ms/frame\n"
        << "window and widget machinery: " << QString::number(100.0 * (windowMs - rendererMs) / windowMs, 'f', 1)
        << "% of a presented frame\n";
    if (drawn != windowSize)
        out << "note: the screen is not 1280x720; run with XVFB_SCREENS=1280x720\n";
    return 0;
}
