#ifndef HOSTWATCH_H
#define HOSTWATCH_H

#include "platform/hostwindow.h"

#include <functional>
#include <memory>

// Tells the preview when its host window is destroyed, resized, hidden or
// shown again, on the GUI thread, without asking the window system every
// frame. On X11 the X server sends the host's DestroyNotify and
// ConfigureNotify events to whoever selects them, and the map, unmap and
// reparent events of the host and of each window it sits in, which arrive
// through Qt's event loop at once; on Windows, where IsWindow and the window
// state calls are local and no event reaches another process, the host and
// its top-level window are looked at as often as the scene is drawn (every
// interval of FramePace: 25 ms, 50 on battery), and every quarter of a second
// while they are out of sight.
class HostWatch
{
public:
    // gone is called once, when host is gone (at the next turn of the event
    // loop if it is gone already); resized each time its size may have
    // changed, only where hosts resize their area (X11); shown when the host
    // comes into or goes out of sight: on X11 itself or a window it sits in
    // unmapped, as a minimised window is; on Windows its top-level window
    // minimised, or it or a window it sits in hidden. shown is called on
    // changes only, the host being taken for in sight at the start. None is
    // called after the watch is destroyed.
    HostWatch(hostwindow::Handle host, std::function<void()> gone, std::function<void()> resized,
              std::function<void(bool shown)> shown = {});
    ~HostWatch();

    HostWatch(const HostWatch &) = delete;
    HostWatch &operator=(const HostWatch &) = delete;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif // HOSTWATCH_H
