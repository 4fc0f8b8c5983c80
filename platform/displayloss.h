#ifndef DISPLAYLOSS_H
#define DISPLAYLOSS_H

// The end of a run whose display goes. When the X server or the Wayland
// compositor ends under it, Qt ends the program itself, at once and in
// every mode: with exit(1) on X11 and _exit(1) on Wayland, after a line on
// standard error ("The X11 connection broke", "The Wayland connection
// broke"). Code 1 already means that show mode finds no screen, so a run
// watched here ends with a code of its own instead, just as fast. A display
// that cannot be reached while the application object is made (the server
// gone before the saver could connect) ends the run the same way, where Qt
// would abort it.
namespace displayloss {

// Watches for as long as it lives: declared first in main, before the
// application object, so that it goes last. A run ends with exitCode when
// Qt says its display connection broke, when a library ends the program
// with exit() while main still runs (Xlib does so, without Qt's line, when
// its connection breaks), on a crash or a broken pipe while the display's
// server is gone or goes within a second (Mesa's GLX, on a connection
// broken under it; a write to that connection), or on a fatal
// error before applicationMade(): while the application object is being
// made, that is Qt finding no display to run on. On Windows, whose display
// does not go, it does nothing.
class Watch
{
public:
    explicit Watch(int exitCode);
    ~Watch();

    void applicationMade() const;

    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;
};

// Ends the run now with the watch's exit code, after a line on standard
// error saying that the connection to the display (what: "X11") broke.
// For the saver's own code that finds the connection broken before Qt's
// event loop does; without a watch it ends with exit code 1, as Qt would.
[[noreturn]] void endRun(const char *what);

} // namespace displayloss

#endif // DISPLAYLOSS_H
