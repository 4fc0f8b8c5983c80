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

// True when the run, once ended, ended by itself with exit code 0;
// otherwise false, after a warning that says how it ended, with its whole
// standard error (a sanitizer's report, an assertion: longer than a
// failure's message may be).
bool endedWell(SaverRun &saver);

// True when a run's standard error tells of no X error and no crash.
inline bool quiet(const QByteArray &errors)
{
    return !errors.contains("X Error") && !errors.contains("XCB error")
        && !errors.contains("Segmentation") && !errors.contains("Abort");
}

#endif // SAVERRUN_H
