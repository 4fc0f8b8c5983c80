#include "saver/showrun.h"

#include "winetest.h"

namespace {

class WineShowRun : public ShowRun
{
public:
    WineShowRun() : saver(QStringLiteral(BLOBMERE_WINDOWS_SCR), { QStringLiteral("/s") }, QString()) {}
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    // Wine reports a Windows program's crash as its exit code.
    bool crashed() const override { return false; }
    int exitCode() const override { return saver.exitCode(); }
    qint64 processId() const override { return 0; }

private:
    WineRun saver;
};

} // namespace

namespace showrun {

QString saverName() { return QStringLiteral("Windows under wine"); }
QString windowClass() { return QStringLiteral("blobmere.scr"); }
bool takesQtEnvironment() { return false; }
bool cpuTimeIsTheSavers() { return false; }
void setUp() { restartWineServer(); }
void tearDown() { restartWineServer(); }

void monitorsChanged()
{
    WineRun sender(QStringLiteral(BLOBMERE_DISPLAYCHANGE), {}, QString());
    if (!sender.waitForExit(20000) || sender.exitCode() != 0)
        qWarning("the display-change messages were not delivered");
}

std::unique_ptr<ShowRun> start(const QStringList &)
{
    return std::unique_ptr<ShowRun>(new WineShowRun);
}

} // namespace showrun
