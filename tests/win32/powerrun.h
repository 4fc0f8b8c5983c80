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
// (BLOBMERE_TRACE), its CPU time from /proc (winetest.h reads them).

// The saver started in show mode by powerhost, with its trace in a folder of
// its own; environment as WineRun takes it.
class PowerRun
{
public:
    explicit PowerRun(const QString &displayName, const QStringList &environment = {});
    // Ends the saver too, if it still runs: a saver left drawing would take
    // its share of the machine, and could be the window that the next test's
    // key goes to. powerhost ends the saver when its input closes.
    ~PowerRun();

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
