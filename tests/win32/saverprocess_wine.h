#ifndef SAVERPROCESS_WINE_H
#define SAVERPROCESS_WINE_H

#include "winetest.h"

#include <QStringList>

// The Windows build under wine. Run is the interface it serves:
// SaverProcess, or a table's run made from it, whose additions a class made
// from this one implements.
template <typename Run>
class WineSaverProcess : public Run
{
public:
    WineSaverProcess(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(QStringLiteral(BLOBMERE_WINDOWS_SCR), arguments, displayName, environment)
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    // Wine reports a Windows program's crash as its exit code (and leaves it
    // to its debugger, which keeps it running).
    bool crashed() const override { return false; }
    int exitCode() const override { return saver.exitCode(); }

protected:
    WineRun saver;
};

#endif // SAVERPROCESS_WINE_H
