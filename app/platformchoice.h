#ifndef PLATFORMCHOICE_H
#define PLATFORMCHOICE_H

#include <QByteArray>
#include <QString>

struct CommandLine;

// --root, --window-id and /p name X windows where saver hosts are X
// programs (Linux), so these runs need Qt's X platform (xcb) even inside a
// Wayland session, where Qt would pick Wayland: on Xwayland when there is
// one, else nowhere. Decided before the application object is made.
struct PlatformChoice
{
    QByteArray platform;   // the Qt platform to ask for; empty leaves Qt's choice
    QString error;         // one line for standard error when the run cannot start
};

// commandLine: as read once (mode.h). hostsAreXWindows: whether window
// handles on the command line are X window ids.
// qpaPlatform and display: the values of QT_QPA_PLATFORM and DISPLAY.
// From a platform list the user gave, the first entry that is not Wayland
// is taken; a list of Wayland entries only is kept. X without an X display
// is an error.
PlatformChoice choosePlatform(const CommandLine &commandLine, bool hostsAreXWindows,
                              const QByteArray &qpaPlatform, const QByteArray &display);

#endif // PLATFORMCHOICE_H
