#ifndef XSCREENSAVER_H
#define XSCREENSAVER_H

#include <QString>
#include <QtContainerFwd>

// XScreenSaver starts its hacks in a window of its own choosing: with --root
// (the window whose id is in XSCREENSAVER_WINDOW, or the root window) or with
// --window-id ID (its settings preview). These read such a command line; the
// run then goes on as a preview in that window.

// True when the first argument (after the program path) is --root, -root,
// --window-id or -window-id.
bool isXScreenSaverCommandLine(const QStringList &arguments);

// A window id as XScreenSaver writes one: "0x" or "0X" and hexadecimal
// digits, or decimal digits, with white space around allowed. False, and
// window untouched, for anything else, for 0 and for values past 32 bits.
bool parseWindowId(const QString &text, quint32 *window);

struct XScreenSaverWindow
{
    quint32 window = 0;   // 0 when error says why there is none
    QString error;        // one line for standard error
};

// The window the command line names. --window-id wins over --root (the
// settings preview passes both); --root takes xscreensaverWindow, the value
// of XSCREENSAVER_WINDOW, or rootWindow when that is empty. Arguments it
// does not know are left alone.
XScreenSaverWindow findXScreenSaverWindow(const QStringList &arguments,
                                          const QString &xscreensaverWindow,
                                          quint32 rootWindow);

#endif // XSCREENSAVER_H
