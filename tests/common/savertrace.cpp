/*
 * Reads the saver's trace file and picks frames and phase marks out of it. Both readers go through
 * traceLines(), which reads the whole file anew each time, so a later call sees what was added
 * since.
 */
#include "savertrace.h"

#include <QDateTime>
#include <QFile>

namespace {

// The words of each line of the trace at path so far; lines end in CR LF
// under wine.
QList<QList<QByteArray>> traceLines(const QString &tracePath)
{
    QFile file(tracePath);
    QList<QList<QByteArray>> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // The text after the last newline gives a line of one empty word; callers must check the size
    // before they index.
    for (const QByteArray &line : file.readAll().split('\n'))
        lines.append(line.trimmed().split(' '));
    return lines;
}

} // namespace

QList<TraceFrame> framesIn(const QString &tracePath)
{
    QList<TraceFrame> frames;
    for (const QList<QByteArray> &words : traceLines(tracePath)) {
        // "12.5 3.1 frame 0.25" gives wall 12.5 and animation 0.25.
        if (words.size() == 4 && words.at(2) == "frame")
            frames.append({ words.at(0).toDouble(), words.at(3).toDouble() });
    }
    return frames;
}

QList<TraceFrame> framesBetween(const QList<TraceFrame> &frames, double from, double to)
{
    QList<TraceFrame> between;
    for (const TraceFrame &frame : frames) {
        // Half-open, so ranges that meet share no frame.
        if (frame.wall >= from && frame.wall < to)
            between.append(frame);
    }
    return between;
}

int marksIn(const QString &tracePath, const QByteArray &phase)
{
    int marks = 0;
    for (const QList<QByteArray> &words : traceLines(tracePath))
        marks += words.size() >= 3 && words.at(2) == phase;
    return marks;
}

double wallNow()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}
