#ifndef CPUTIME_H
#define CPUTIME_H

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

// CPU time a process uses (user and system), in clock ticks, read from
// /proc: for comparing a program's cost in two states side by side.
namespace cputime {

// The ticks the process has used so far; -1 when it is gone.
inline qint64 ticks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // pid (comm) state ...: the name may hold spaces, the rest not; utime and
    // stime are the 12th and 13th fields after the name.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1;
}

// The ticks the process uses over the next milliseconds, events handled
// meanwhile. The interval is the measurement: it always runs its length.
inline qint64 ticksOver(qint64 pid, int milliseconds)
{
    const qint64 start = ticks(pid);
    QTest::qWait(milliseconds);
    return ticks(pid) - start;
}

// Waits, at most timeoutMs, until the process uses no CPU time over a fifth
// of a second (the last step: what is left of timeoutMs): a program told to
// stop drawing has then finished the frame it had under way. True once it
// rests; false when it is gone or still busy.
inline bool waitForRest(qint64 pid, int timeoutMs)
{
    const int stepMs = 200;
    QDeadlineTimer deadline(timeoutMs);
    qint64 before = ticks(pid);
    while (before >= 0 && !deadline.hasExpired()) {
        QTest::qWait(int(qMin<qint64>(stepMs, deadline.remainingTime())));
        const qint64 now = ticks(pid);
        if (now == before && now >= 0)
            return true;
        before = now;
    }
    return false;
}

} // namespace cputime

#endif // CPUTIME_H
