#include "platform/eventdelivery.h"

namespace eventdelivery {

// Qt's X11 and Wayland platforms are left as they are: a key there waits
// only for the frame being drawn when it comes.
void deliverInputBeforeNextFrame()
{
}

} // namespace eventdelivery
