#ifndef SAVERRUN_H
#define SAVERRUN_H

#include "common/childprocess.h"

#include <QStringList>

// The built Blobmere.scr started as a real process on a given display. The
// process never outlives the object: it is killed if it is still running.
// extraEnvironment holds VAR=value entries to set and bare VAR names to unset.
class SaverRun
{
public:
    SaverRun(const QStringList &arguments, const QString &displayName = QString(),
             const QStringList &extraEnvironment = {}, const QString &program = QString());
    ~SaverRun();

    bool isRunning() const;
    // Waits up to timeoutMs for the process to end on its own.
    bool waitForExit(int timeoutMs);
    int exitCode() const;
    bool crashed() const;
    QByteArray standardError();
    QProcess &process() { return saver; }

private:
    ChildProcess saver;
    QByteArray errors;
};

#endif // SAVERRUN_H
