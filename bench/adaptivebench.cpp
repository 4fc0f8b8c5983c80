#include "bench/adaptivebench.h"

#include "render/qtblobmere.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWindow>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// Counts presented frames, and times each paint to its end (glFinish: a
// software renderer computes the pixels when they are flushed): the scene
// and its upscaling, apart from what Qt does after it (composing the
// widget into its window, the transfer to the screen). samples: the
// framebuffer's, or -1 for what the widget asks for itself.
class CountingWidget : public QtBlobmere
{
public:
    explicit CountingWidget(int samples) : QtBlobmere(nullptr)
    {
        if (samples >= 0) {
            QSurfaceFormat format = this->format();
            format.setSamples(samples);
            setFormat(format);
        }
        connect(this, &QOpenGLWidget::frameSwapped, this, [this] { ++swaps; });
    }
    int swaps = 0;
    int paints = 0;
    double paintMs = 0;

protected:
    void paintGL() override
    {
        QElapsedTimer clock;
        clock.start();
        QtBlobmere::paintGL();
        glFinish();
        paintMs += clock.nsecsElapsed() / 1e6;
        ++paints;
    }
};

struct Turn
{
    double framesPerSecond = 0; // per screen
    double paintMs = 0;         // mean, per frame, over the counted frames
    QSize scene;                // of the first screen's widget at the end
    QSize full;
};

// What the widgets are made as in a turn.
struct Kind
{
    const char *name;
    bool pinned;
    int samples;
};

// The saver as it is (adaptive, and pinned to full resolution), and as it
// was before software renderers drew without multisampling (4 samples).
const Kind kinds[] = {
    { "adaptive", false, -1 },
    { "pinned", true, -1 },
    { "adaptive, 4 samples", false, 4 },
    { "pinned, 4 samples", true, 4 },
};

void waitFor(QApplication &app, qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Full-screen widgets on the given screens, pinned or not: a settling time
// (until the adaptive scale has kept its step that long), then frames counted for
// measureMs, at least five on every screen but never more than a minute.
Turn runTurn(QApplication &app, const QList<QScreen *> &screens, const Kind &kind, qint64 settleMs,
             qint64 measureMs)
{
    const bool pinned = kind.pinned;
    if (pinned)
        qputenv("BLOBMERE_FULL_RESOLUTION", "1");
    else
        qunsetenv("BLOBMERE_FULL_RESOLUTION");
    std::vector<std::unique_ptr<CountingWidget>> widgets;
    for (QScreen *screen : screens) {
        widgets.emplace_back(new CountingWidget(kind.samples));
        CountingWidget *widget = widgets.back().get();
        widget->setGeometry(screen->geometry());
        // Separate X screens all start at (0, 0): the geometry alone would
        // put every window on the first one.
        widget->winId();
        widget->windowHandle()->setScreen(screen);
        widget->showFullScreen();
    }
    const auto fewest = [&] {
        int least = INT_MAX;
        for (const auto &widget : widgets)
            least = qMin(least, widget->swaps);
        return least;
    };
    const auto total = [&] {
        int sum = 0;
        for (const auto &widget : widgets)
            sum += widget->swaps;
        return sum;
    };
    // Settled when no widget has changed its scene size for settleMs.
    QElapsedTimer clock;
    clock.start();
    qint64 lastChange = 0;
    std::vector<QSize> scenes(widgets.size());
    while ((clock.elapsed() - lastChange < settleMs || fewest() < 2) && clock.elapsed() < 60000) {
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (widgets[i]->sceneSize() != scenes[i]) {
                scenes[i] = widgets[i]->sceneSize();
                lastChange = clock.elapsed();
            }
        }
    }
    std::vector<int> before;
    int paintsBefore = 0;
    double paintMsBefore = 0;
    for (const auto &widget : widgets) {
        before.push_back(widget->swaps);
        paintsBefore += widget->paints;
        paintMsBefore += widget->paintMs;
    }
    const int totalBefore = total();
    const qint64 start = clock.elapsed();
    const auto fewestSince = [&] {
        int least = INT_MAX;
        for (size_t i = 0; i < widgets.size(); ++i)
            least = qMin(least, widgets[i]->swaps - before[i]);
        return least;
    };
    while ((clock.elapsed() - start < measureMs || fewestSince() < 5) && clock.elapsed() - start < 60000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = (clock.elapsed() - start) / 1000.0;
    Turn turn;
    turn.framesPerSecond = (total() - totalBefore) / seconds / double(widgets.size());
    int paints = -paintsBefore;
    double paintMs = -paintMsBefore;
    for (const auto &widget : widgets) {
        paints += widget->paints;
        paintMs += widget->paintMs;
    }
    turn.paintMs = paints > 0 ? paintMs / paints : 0;
    turn.scene = widgets.front()->sceneSize();
    turn.full = widgets.front()->size() * widgets.front()->devicePixelRatioF();
    widgets.clear();
    qunsetenv("BLOBMERE_FULL_RESOLUTION");
    waitFor(app, 300);
    return turn;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

int runAdaptiveBench(QApplication &app, QTextStream &out)
{
    const auto setting = [](const char *name, int fallback) {
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
    };
    const int rounds = setting("BLOBMERE_BENCH_ROUNDS", 2);
    const qint64 settleMs = setting("BLOBMERE_BENCH_SETTLE_MS", 3000);
    const qint64 measureMs = setting("BLOBMERE_BENCH_MS", 4000);

    // The screens by size, in the order the server lists them.
    QMap<QString, QList<QScreen *>> bySize;
    QStringList order;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QString size = sizeText(screen->geometry().size() * screen->devicePixelRatio());
        if (!bySize.contains(size))
            order.append(size);
        bySize[size].append(screen);
    }
    out << "Qt " << qVersion() << "; " << rounds << " rounds, each turn " << settleMs << " ms to settle and "
        << measureMs << " ms counted; the kinds take turns, in another order each round.\n"
        << "Frames presented per second on each screen, the milliseconds of a frame's paint (scene and\n"
        << "upscaling, to its end) and of the rest of its time (Qt's composition, the transfer, the\n"
        << "wait for the timer), and the size the scene was drawn at.\n\n";
    out.flush();
    const int kindCount = int(sizeof kinds / sizeof kinds[0]);
    for (const QString &size : order) {
        const QList<QScreen *> screens = bySize[size];
        for (int count = 1; count <= qMin(2, int(screens.size())); ++count) {
            std::vector<Turn> sums(kindCount);
            for (int round = 0; round < rounds; ++round) {
                for (int turn = 0; turn < kindCount; ++turn) {
                    const int k = (turn + round) % kindCount;
                    const Turn t = runTurn(app, screens.mid(0, count), kinds[k], settleMs, measureMs);
                    if (kinds[k].pinned && t.scene != t.full)
                        out << "error: pinned widget drew at " << sizeText(t.scene) << '\n';
                    out << "  round " << round + 1 << ": " << size << " x" << count << " " << kinds[k].name
                        << ": " << QString::number(t.framesPerSecond, 'f', 2) << " fps, paint "
                        << QString::number(t.paintMs, 'f', 1) << " ms, at " << sizeText(t.scene) << '\n';
                    out.flush();
                    sums[k].framesPerSecond += t.framesPerSecond / rounds;
                    sums[k].paintMs += t.paintMs / rounds;
                    sums[k].scene = t.scene;
                }
            }
            const double before = sums[kindCount - 1].framesPerSecond;
            out << size << " x" << count << ":\n";
            for (int k = 0; k < kindCount; ++k) {
                const double frameMs = sums[k].framesPerSecond > 0 ? 1000.0 / sums[k].framesPerSecond : 0;
                out << "  " << QString::fromLatin1(kinds[k].name).leftJustified(20)
                    << QString::number(sums[k].framesPerSecond, 'f', 2).rightJustified(7) << " fps"
                    << "  paint " << QString::number(sums[k].paintMs, 'f', 1).rightJustified(6) << " ms"
                    << "  rest " << QString::number(frameMs - sums[k].paintMs, 'f', 1).rightJustified(6) << " ms"
                    << "  at " << sizeText(sums[k].scene).leftJustified(9)
                    << QString::number(sums[k].framesPerSecond / before, 'f', 1).rightJustified(6)
                    << "x the pinned 4-sample rate\n";
            }
            out.flush();
        }
    }
    return 0;
}
