#include "platform/sessionbus.h"

namespace sessionbus {

// Windows has no session bus to start.
void startNone()
{
}

} // namespace sessionbus
