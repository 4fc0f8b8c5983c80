#ifndef POWERRUN_H
#define POWERRUN_H

#include "winetest.h"

#include <QList>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The Windows saver in show mode under wine, started by powerhost.exe, a
// stand-in for Windows that tells its windows what the system's power
// notifications say. What the saver does is read from outside it: the frames
// it draws and the animation time of each from its trace file
// (BLOBMERE_TRACE), its CPU time from /proc.

// One frame from the trace: the wall-clock second it was drawn at and the
// animation time it showed.
struct Frame
{
    double wall = 0;
    double animation = 0;
};

QList<Frame> framesIn(const QString &tracePath);
QList<Frame> framesBetween(const QList<Frame> &frames, double from, double to);
double wallNow();

// The Linux process wine runs the saver in: the one whose environment holds
// traceSetting and whose command names the saver, not powerhost. -1 when
// there is none.
qint64 saverProcessId(const QString &traceSetting);

// The saver started in show mode by powerhost, with its trace in a folder of
// its own; environment as WineRun takes it.
class PowerRun
{
public:
    explicit PowerRun(const QString &displayName, const QStringList &environment = {});

    // One command to powerhost, and its answer.
    QString ask(const QByteArray &command);

    // Its first frames drawn (as many as given), within a minute, and its
    // Linux process found.
    bool start(qint64 *pid, int frames = 10);

    QTemporaryDir folder;
    const QString tracePath;
    const QString traceSetting;
    QScopedPointer<WineRun> host;
};

#endif // POWERRUN_H
