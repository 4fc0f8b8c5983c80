#include "saver/showrun.h"
#include "common/builtpath.h"

#include "winetest.h"

namespace showrun {

bool takesQtEnvironment() { return false; }
bool cpuTimeIsTheSavers() { return false; }

void monitorsChanged()
{
    WineRun sender(builtPath(BLOBMERE_DISPLAYCHANGE), {}, QString());
    if (!sender.waitForExit(20000) || sender.exitCode() != 0)
        qWarning("the display-change messages were not delivered");
}

// Wine passes no QT_* variable on, and the table sets no other.
std::unique_ptr<SaverProcess> start(const QStringList &)
{
    return startSaver({ QStringLiteral("/s") }, QString(), {});
}

} // namespace showrun
