#ifndef HOSTWINDOW_H
#define HOSTWINDOW_H

#include <cstdint>

// The few native window operations that the preview needs from the system
// that hosts it: on Windows the Win32 calls of the same names, on X11 their
// counterparts on X window ids, made on Qt's own X connection. Plain C++ on
// the outside; on X11 the application object must exist, on Qt's xcb
// platform: without it no window exists and nothing is done.
namespace hostwindow {

// A native window: an HWND on Windows, an X window id on X11.
using Handle = std::uintptr_t;

struct ClientRect
{
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

// True while handle names an existing window. Never fails loudly: a handle
// that names nothing, or a window that is gone, is simply false.
bool isWindow(Handle window);

// Makes child a child window of parent, shown inside parent's area.
void setParent(Handle child, Handle parent);

// The client area of window: left and top are 0, right and bottom its width
// and height. A window that does not exist gives an empty rectangle.
ClientRect getClientRect(Handle window);

// True where saver hosts work as XScreenSaver does (X11): they may start the
// saver with --root or --window-id instead of a mode letter, and may resize
// the window they lend it while it runs. False on Windows, whose host does
// neither: its preview area keeps the size it had when the saver started.
bool hostsFollowXScreenSaver();

// The root window of the display's default screen, where --root draws when
// XScreenSaver names no window of its own; 0 where there is none.
Handle rootWindow();

} // namespace hostwindow

#endif // HOSTWINDOW_H
