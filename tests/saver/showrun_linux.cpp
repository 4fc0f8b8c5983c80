#include "showrun.h"

#include "common/saverrun.h"

namespace {

class LinuxShowRun : public ShowRun
{
public:
    explicit LinuxShowRun(const QStringList &environment)
        : saver({ QStringLiteral("/s") }, QString(), environment)
        , pid(saver.process().processId())
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    bool crashed() const override { return saver.crashed(); }
    int exitCode() const override { return saver.exitCode(); }
    qint64 processId() const override { return pid; }

private:
    SaverRun saver;
    const qint64 pid;
};

} // namespace

namespace showrun {

QString saverName() { return QStringLiteral("Linux"); }
QString windowClass() { return QStringLiteral("Blobmere"); }
bool takesQtEnvironment() { return true; }
void monitorsChanged() {}
bool cpuTimeIsTheSavers() { return true; }
void setUp() {}
void tearDown() {}

std::unique_ptr<ShowRun> start(const QStringList &environment)
{
    return std::unique_ptr<ShowRun>(new LinuxShowRun(environment));
}

} // namespace showrun
