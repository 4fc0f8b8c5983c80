#ifndef SAVERTRACE_H
#define SAVERTRACE_H

#include <QByteArray>
#include <QList>
#include <QString>

// The saver's own account of its run, written where BLOBMERE_TRACE says, a
// line each: "<wall> <cpu> frame <animation>" for each frame drawn,
// "<wall> <cpu> <phase> ..." for each phase it marks.
struct TraceFrame
{
    double wall = 0;        // the wall-clock second it was drawn at
    double animation = 0;   // the animation time it showed
};

// The frames in the trace at path so far, and those of them drawn from
// second from up to second to by the wall clock.
QList<TraceFrame> framesIn(const QString &tracePath);
QList<TraceFrame> framesBetween(const QList<TraceFrame> &frames, double from, double to);

// How many marks of the phase the trace at path holds so far ("move": the
// pointer moves the saver has taken in).
int marksIn(const QString &tracePath, const QByteArray &phase);

// The wall clock as the trace counts it, in seconds.
double wallNow();

#endif // SAVERTRACE_H
