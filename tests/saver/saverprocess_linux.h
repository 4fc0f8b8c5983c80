#ifndef SAVERPROCESS_LINUX_H
#define SAVERPROCESS_LINUX_H

#include "common/saverrun.h"

#include <QStringList>

// The Linux build as a child process. Run is the interface it serves:
// SaverProcess, or a table's run made from it, whose additions a class made
// from this one implements.
template <typename Run>
class LinuxSaverProcess : public Run
{
public:
    LinuxSaverProcess(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(arguments, displayName, environment)
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    bool crashed() const override { return saver.crashed(); }
    int exitCode() const override { return saver.exitCode(); }

protected:
    SaverRun saver;
};

#endif // SAVERPROCESS_LINUX_H
