#ifndef TASKLISTS_H
#define TASKLISTS_H

class QWidget;

// Keeps show mode's windows out of the desktop's taskbar, pager and task
// switcher, where the desktop offers a full-screen window a way out of
// them. On Windows nothing: a top-most window of the saver's own class
// never shows in the taskbar. On X11 nothing: the saver daemons that run
// it (XScreenSaver) hold the screen themselves. On Wayland, Plasma's KWin
// lists every toplevel; its own protocol for this (plasma-shell's
// skip-taskbar and skip-switcher) needs the window's wl_surface, which Qt
// gives only through its private API, so the saver asks KWin through its
// public scripting interface on the session bus to keep this process's
// windows out, on Plasma only and only where a session bus runs (no bus
// daemon is ever started for it). Other Wayland desktops offer a
// full-screen toplevel no way out of their lists.
namespace tasklists {

// Call for each show-mode window as it is made, before it is shown.
void keepOut(QWidget *window);

} // namespace tasklists

#endif // TASKLISTS_H
