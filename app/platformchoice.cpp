#include "app/platformchoice.h"

#include "app/mode.h"
#include "app/xscreensaver.h"

#include <QStringList>

PlatformChoice choosePlatform(const QStringList &arguments, bool hostsAreXWindows,
                              const QByteArray &qpaPlatform, const QByteArray &display)
{
    PlatformChoice choice;
    const bool namesXWindow =
        isXScreenSaverCommandLine(arguments) || selectMode(arguments) == Mode::Preview;
    if (!hostsAreXWindows || !namesXWindow)
        return choice;
    const bool onX = qpaPlatform.isEmpty() || qpaPlatform.startsWith("xcb");
    if (!onX)
        return choice;
    if (display.isEmpty()) {
        choice.error = QStringLiteral("%1 draws in an X window, and DISPLAY names no X display")
                           .arg(arguments.at(1));
    } else if (qpaPlatform.isEmpty()) {
        choice.platform = QByteArrayLiteral("xcb");
    }
    return choice;
}
