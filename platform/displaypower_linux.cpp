#include "platform/displaypower.h"

namespace displaypower {

// Nothing to watch: a Wayland compositor stops exposing the windows of an
// output that is powered off or disabled, which the render widget sees; an
// X11 saver daemon stops its hacks itself when the monitor powers down.
struct DisplayStateWatch::Private
{
};

DisplayStateWatch::DisplayStateWatch(std::function<void(bool)>)
{
}

DisplayStateWatch::~DisplayStateWatch() = default;

void DisplayStateWatch::watch(QWidget *)
{
}

// A full-screen window is above every other on X11 and Wayland desktops.
void keepAboveOtherWindows(QWidget *)
{
}

} // namespace displaypower
