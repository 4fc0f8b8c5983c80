#ifndef SESSIONBUS_H
#define SESSIONBUS_H

// D-Bus's session bus, which Qt asks for on Linux as it starts: its
// accessibility bridge looks there for the bus that screen readers listen
// on. Where no session bus runs (a bare X session: a window manager, a
// screen locker such as xss-lock with xsecurelock), libdbus starts one for
// the asking program, a daemon that lives as long as the X server.
namespace sessionbus {

// Runs that show no words (show and preview modes) have nothing for a
// screen reader, and nothing else of theirs uses the session bus: where
// none is running, the run asks for none, and no daemon is started for it.
// A bus that runs, named in DBUS_SESSION_BUS_ADDRESS or at libdbus's own
// place ($XDG_RUNTIME_DIR/bus), is left as it is. Call before the
// application object is made. Nothing to do on Windows.
void startNone();

} // namespace sessionbus

#endif // SESSIONBUS_H
