#ifndef MODE_H
#define MODE_H

#include <QStringList>

#include <cstdint>

enum class Mode { Configure, Preview, Show };

// Exit codes of runs that cannot start: the host's command line or display
// leaves nothing to draw on, so the run ends instead of waiting forever.
// And of runs whose display goes: the X server or the Wayland compositor
// ended under the saver, or could not be reached as it started.
enum ExitCode { ExitNoScreen = 1, ExitNoHostWindow = 2, ExitDisplayLost = 3 };

// Reads the mode from the second character of the first argument (after the
// program path), in either case: 's' shows, 'p' previews, anything else and
// no argument at all configures.
Mode selectMode(const QStringList &arguments);

// The command line read once, before anything is made: the mode, and
// whether it is XScreenSaver's way of starting a hack
// (isXScreenSaverCommandLine), which on X11 is looked at before the mode.
struct CommandLine
{
    QStringList arguments;   // the program first
    Mode mode = Mode::Configure;
    bool xscreensaver = false;
};

CommandLine readCommandLine(const QStringList &arguments);

// True when the run shows the dialogs, configure mode: the only run with
// words to read. XScreenSaver's command lines (--root, --window-id), where
// hostsFollowXScreenSaver, are previews.
bool showsDialogs(const QStringList &arguments, bool hostsFollowXScreenSaver);
bool showsDialogs(const CommandLine &commandLine, bool hostsFollowXScreenSaver);

// The window that configure mode's first argument names after a colon, as
// Windows' Screen Saver Settings start a saver's settings: "/c:HWND", the
// handle in decimal. 0 when there is none: no colon, text that is not a
// whole decimal number, or a number that no window handle can be (0, or
// beyond the 32 bits that Windows' window handles use, which a larger
// number would otherwise be cut down to, naming another window).
std::uintptr_t configureOwner(const QStringList &arguments);

#endif // MODE_H
