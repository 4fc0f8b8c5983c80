#include "saverprocess.h"

#include "common/saverrun.h"

namespace {

class LinuxSaverProcess : public SaverProcess
{
public:
    LinuxSaverProcess(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(arguments, displayName, environment), pid(saver.process().processId())
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    bool crashed() const override { return saver.crashed(); }
    int exitCode() const override { return saver.exitCode(); }
    QByteArray standardError() override { return saver.standardError(); }
    qint64 processId() const override { return pid; }

private:
    SaverRun saver;
    const qint64 pid;   // kept: QProcess forgets it once the process ends
};

} // namespace

namespace saverprocess {

QString saverName() { return QStringLiteral("Linux"); }
QString windowClass() { return QStringLiteral("Blobmere"); }
void setUp() {}
void tearDown() {}

} // namespace saverprocess

std::unique_ptr<SaverProcess> startSaver(const QStringList &arguments, const QString &displayName,
                                         const QStringList &environment)
{
    return std::unique_ptr<SaverProcess>(new LinuxSaverProcess(arguments, displayName, environment));
}
