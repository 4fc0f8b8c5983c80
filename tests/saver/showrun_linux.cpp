#include "showrun.h"

namespace showrun {

bool takesQtEnvironment() { return true; }
void monitorsChanged() {}
bool cpuTimeIsTheSavers() { return true; }

std::unique_ptr<SaverProcess> start(const QStringList &environment)
{
    return startSaver({ QStringLiteral("/s") }, QString(), environment);
}

} // namespace showrun
