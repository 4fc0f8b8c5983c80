#include "platform/eventdelivery.h"

#include <qpa/qwindowsysteminterface.h>

namespace eventdelivery {

// Qt's Windows platform queues what a window procedure receives, and each
// turn of the event loop sends the posted events (the frame timer's paint
// among them) before that queue: a key that came during one frame waited
// for the whole next one too. Delivered from the window procedure instead,
// the key is handled as soon as the frame being drawn is done.
void deliverInputBeforeNextFrame()
{
    QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
}

} // namespace eventdelivery
