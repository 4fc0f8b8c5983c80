#ifndef POWERSPANS_H
#define POWERSPANS_H

#include "common/cputime.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <numeric>

// A saver's cost in one power state, measured over a span of seconds beside
// a second saver that stays on mains throughout: on a machine whose other
// work comes and goes, a frame's CPU time swings by half between spans, and
// both savers' the same way, so the saver's ticks are taken as a share of its
// neighbour's, second by second.
namespace powerspans {

struct Span
{
    QString state;
    bool onBattery = false;
    qint64 ticks = 0;
    qint64 neighbourTicks = 0;
    // The median over the span's seconds of ticks / neighbour's ticks.
    double share = 0;
    int frames = 0;
};

// The next seconds of pid beside neighbourPid, events handled meanwhile;
// framesBetween(from, to) counts the frames the saver drew between two
// wall-clock times (seconds since the epoch). Logged as it is measured.
inline Span measure(const QString &state, bool onBattery, qint64 pid, qint64 neighbourPid, int seconds,
                    const std::function<int(double, double)> &framesBetween)
{
    const auto wallNow = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    const double from = wallNow();
    const QList<QList<qint64>> used = cputime::ticksEachSecond({ pid, neighbourPid }, seconds);
    Span span;
    span.state = state;
    span.onBattery = onBattery;
    span.frames = framesBetween(from, wallNow());
    span.ticks = std::accumulate(used.at(0).begin(), used.at(0).end(), qint64(0));
    span.neighbourTicks = std::accumulate(used.at(1).begin(), used.at(1).end(), qint64(0));
    span.share = cputime::medianShare(used.at(0), used.at(1));
    qInfo("%s: %lld ticks in %d s, %.2f of its neighbour's (%lld), %d frames", qPrintable(state), span.ticks, seconds,
          span.share, span.neighbourTicks, span.frames);
    return span;
}

// Each span on battery against each on mains: on battery a second costs at
// most `limit` of its cost on mains, before and after, and at most `limit`
// of the frames are drawn. Empty when so, otherwise the first that is not.
inline QString batteryBeyond(const QList<Span> &spans, double limit)
{
    const struct
    {
        const char *what;
        double (*of)(const Span &);
    } figures[] = {
        { "of its neighbour's CPU time", [](const Span &span) { return span.share; } },
        { "frames", [](const Span &span) { return double(span.frames); } },
    };
    for (const Span &onBattery : spans) {
        for (const Span &onMains : spans) {
            if (!onBattery.onBattery || onMains.onBattery)
                continue;
            for (const auto &figure : figures) {
                if (figure.of(onBattery) > limit * figure.of(onMains)) {
                    return QStringLiteral("%1 %2 on %3, %4 on %5")
                        .arg(figure.of(onBattery))
                        .arg(QLatin1String(figure.what))
                        .arg(onBattery.state)
                        .arg(figure.of(onMains))
                        .arg(onMains.state);
                }
            }
        }
    }
    return QString();
}

} // namespace powerspans

#endif // POWERSPANS_H
