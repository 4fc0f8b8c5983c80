#ifndef CPUTIME_H
#define CPUTIME_H

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <algorithm>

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

// The ticks each process uses in each of the next seconds, side by side,
// events handled meanwhile: one list per process, one entry per second.
inline QList<QList<qint64>> ticksEachSecond(const QList<qint64> &pids, int seconds)
{
    QList<QList<qint64>> used;
    QList<qint64> before;
    for (qint64 pid : pids) {
        used.append(QList<qint64>());
        before.append(ticks(pid));
    }
    for (int second = 0; second < seconds; ++second) {
        QTest::qWait(1000);
        for (int i = 0; i < pids.size(); ++i) {
            const qint64 now = ticks(pids.at(i));
            used[i].append(now - before.at(i));
            before[i] = now;
        }
    }
    return used;
}

// The middle of the samples (the mean of the two middle ones when even): a
// second in which the machine's other work took the cores decides nothing.
inline double median(QList<qint64> samples)
{
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const int middle = int(samples.size()) / 2;
    return samples.size() % 2 ? double(samples.at(middle)) : (samples.at(middle - 1) + samples.at(middle)) / 2.0;
}

// The median, over the seconds both were measured, of one process's ticks
// as a share of another's beside it: what the machine's other work does to
// both in a second cancels out. Seconds in which the other used nothing
// are left out; 0 when none is left.
inline double medianShare(const QList<qint64> &ticks, const QList<qint64> &besideTicks)
{
    QList<double> shares;
    for (int i = 0; i < ticks.size() && i < besideTicks.size(); ++i) {
        if (besideTicks.at(i) > 0)
            shares.append(double(ticks.at(i)) / besideTicks.at(i));
    }
    if (shares.isEmpty())
        return 0;
    std::sort(shares.begin(), shares.end());
    const int middle = int(shares.size()) / 2;
    return shares.size() % 2 ? shares.at(middle) : (shares.at(middle - 1) + shares.at(middle)) / 2;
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
