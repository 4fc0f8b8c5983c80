/*
 * Puts the Windows build under wine behind the SaverProcess interface, so that callers of
 * startSaver() need not deal with wine. The object it returns passes the calls on to its WineRun,
 * except for crashes and the process id, which have fixed answers. setUp() and tearDown() both
 * restart the wine server.
 */
#include "saver/saverprocess.h"
#include "common/builtpath.h"

#include "winetest.h"

namespace {

class WineSaverProcess : public SaverProcess
{
public:
    WineSaverProcess(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(builtPath(BLOBMERE_WINDOWS_SCR), arguments, displayName, environment)
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    // Wine reports a Windows program's crash as its exit code (and leaves it
    // to its debugger, which keeps it running).
    bool crashed() const override { return false; }
    int exitCode() const override { return saver.exitCode(); }
    QByteArray standardError() override { return saver.standardError(); }
    // Always 0: no process is looked up here, where PowerRun::start() finds one by its trace
    // setting.
    qint64 processId() const override { return 0; }

private:
    WineRun saver;
};

} // namespace

namespace saverprocess {

QString saverName() { return QStringLiteral("Windows under wine"); }
QString windowClass() { return QStringLiteral("blobmere.scr"); }
void setUp() { restartWineServer(); }
void tearDown() { restartWineServer(); }

} // namespace saverprocess

// The caller owns the result, and the WineRun inside is destroyed with it.
std::unique_ptr<SaverProcess> startSaver(const QStringList &arguments, const QString &displayName,
                                         const QStringList &environment)
{
    return std::unique_ptr<SaverProcess>(new WineSaverProcess(arguments, displayName, environment));
}
