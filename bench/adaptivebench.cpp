#include "bench/adaptivebench.h"

#include "render/qtblobmere.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QScreen>
#include <QWindow>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

class CountingWidget : public QtBlobmere
{
public:
    CountingWidget() : QtBlobmere(nullptr)
    {
        connect(this, &QOpenGLWidget::frameSwapped, this, [this] { ++swaps; });
    }
    int swaps = 0;
};

struct Turn
{
    double framesPerSecond = 0; // per screen
    QSize scene;                // of the first screen's widget at the end
    QSize full;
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
Turn runTurn(QApplication &app, const QList<QScreen *> &screens, bool pinned, qint64 settleMs, qint64 measureMs)
{
    if (pinned)
        qputenv("BLOBMERE_FULL_RESOLUTION", "1");
    else
        qunsetenv("BLOBMERE_FULL_RESOLUTION");
    std::vector<std::unique_ptr<CountingWidget>> widgets;
    for (QScreen *screen : screens) {
        widgets.emplace_back(new CountingWidget);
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
    for (const auto &widget : widgets)
        before.push_back(widget->swaps);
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
        << measureMs << " ms counted; adaptive and pinned (BLOBMERE_FULL_RESOLUTION=1) take turns\n\n";
    out << "size       screens  adaptive fps  scene      pinned fps  ratio\n";
    out.flush();
    for (const QString &size : order) {
        const QList<QScreen *> screens = bySize[size];
        for (int count = 1; count <= qMin(2, int(screens.size())); ++count) {
            double adaptiveSum = 0, pinnedSum = 0;
            QString scenes;
            for (int round = 0; round < rounds; ++round) {
                // Alternate which goes first, so neither always meets the
                // machine in the same state.
                Turn adaptive, pinned;
                if (round % 2 == 0) {
                    adaptive = runTurn(app, screens.mid(0, count), false, settleMs, measureMs);
                    pinned = runTurn(app, screens.mid(0, count), true, settleMs, measureMs);
                } else {
                    pinned = runTurn(app, screens.mid(0, count), true, settleMs, measureMs);
                    adaptive = runTurn(app, screens.mid(0, count), false, settleMs, measureMs);
                }
                if (pinned.scene != pinned.full)
                    out << "error: pinned widget drew at " << sizeText(pinned.scene) << '\n';
                out << "  round " << round + 1 << ": " << size << " x" << count << " adaptive "
                    << QString::number(adaptive.framesPerSecond, 'f', 2) << " fps at " << sizeText(adaptive.scene)
                    << ", pinned " << QString::number(pinned.framesPerSecond, 'f', 2) << " fps\n";
                out.flush();
                adaptiveSum += adaptive.framesPerSecond;
                pinnedSum += pinned.framesPerSecond;
                scenes += (scenes.isEmpty() ? QString() : QStringLiteral(",")) + sizeText(adaptive.scene);
            }
            out << size.leftJustified(10) << ' ' << QString::number(count).rightJustified(7)
                << "  " << QString::number(adaptiveSum / rounds, 'f', 2).rightJustified(12)
                << "  " << scenes.leftJustified(9)
                << "  " << QString::number(pinnedSum / rounds, 'f', 2).rightJustified(10)
                << "  " << QString::number(adaptiveSum / pinnedSum, 'f', 1).rightJustified(5) << "x\n";
            out.flush();
        }
    }
    return 0;
}
