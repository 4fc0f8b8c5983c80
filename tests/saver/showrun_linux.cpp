#include "showrun.h"

#include "saverprocess_linux.h"

namespace {

class LinuxShowRun : public LinuxSaverProcess<ShowRun>
{
public:
    explicit LinuxShowRun(const QStringList &environment)
        : LinuxSaverProcess({ QStringLiteral("/s") }, QString(), environment), pid(saver.process().processId())
    {
    }
    qint64 processId() const override { return pid; }

private:
    const qint64 pid;   // kept: QProcess forgets it once the process ends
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
