#include "platform/displaypower.h"

namespace displaypower {

// X11 and Wayland report nothing (displaypower.h tells why): every output
// counts as on, and there is nothing to keep.
struct DisplayStateWatch::Private
{
};

DisplayStateWatch::DisplayStateWatch(std::function<void(const QString &, bool)>)
{
}

DisplayStateWatch::~DisplayStateWatch() = default;

void DisplayStateWatch::watch(QWidget *)
{
}

bool DisplayStateWatch::isOn(const QString &) const
{
    return true;
}

// A full-screen window is above every other on X11 and Wayland desktops.
void keepAboveOtherWindows(QWidget *)
{
}

} // namespace displaypower
