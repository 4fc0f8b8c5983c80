/*
 * Runs the saver in show mode under wine: start launches it with /s, and setUp and tearDown each
 * restart the wine server.
 */
#include "saver/showrun.h"

#include "saverprocess_wine.h"
#include "winetest.h"

namespace {

class WineShowRun : public WineSaverProcess<ShowRun>
{
public:
    WineShowRun() : WineSaverProcess({ QStringLiteral("/s") }, QString(), {}) {}
    qint64 processId() const override { return 0; }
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
    // Waits up to 20 seconds for the sender to end; a failure only warns, and the caller goes on.
    if (!sender.waitForExit(20000) || sender.exitCode() != 0)
        qWarning("the display-change messages were not delivered");
}

// The argument list is ignored: the saver gets /s alone.
std::unique_ptr<ShowRun> start(const QStringList &)
{
    return std::unique_ptr<ShowRun>(new WineShowRun);
}

} // namespace showrun
