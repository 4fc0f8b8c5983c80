#include "app/platformchoice.h"

#include "app/mode.h"

#include <QList>
#include <QStringList>

namespace {

// An entry of QT_QPA_PLATFORM is a platform name, optionally followed by
// ":options" (wayland-egl, xcb:nomitshm, ...).
QByteArray platformName(const QByteArray &entry)
{
    const int colon = entry.indexOf(':');
    return colon < 0 ? entry : entry.left(colon);
}

bool isWayland(const QByteArray &entry)
{
    return platformName(entry).startsWith("wayland");
}

} // namespace

PlatformChoice choosePlatform(const CommandLine &commandLine, bool hostsAreXWindows,
                              const QByteArray &qpaPlatform, const QByteArray &display)
{
    PlatformChoice choice;
    const bool namesXWindow = commandLine.xscreensaver || commandLine.mode == Mode::Preview;
    if (!hostsAreXWindows || !namesXWindow)
        return choice;

    // QT_QPA_PLATFORM may be a fallback list ("wayland;xcb"), which Qt tries
    // in order. These runs cannot use Wayland, so its entries are passed
    // over; a list of Wayland entries only is the user's word and is kept.
    QByteArray wanted = QByteArrayLiteral("xcb");
    if (!qpaPlatform.isEmpty()) {
        QList<QByteArray> others;
        for (const QByteArray &entry : qpaPlatform.split(';')) {
            if (!entry.isEmpty() && !isWayland(entry))
                others.append(entry);
        }
        if (others.isEmpty())
            return choice;
        wanted = others.first();
    }
    if (platformName(wanted) != "xcb") {
        if (wanted != qpaPlatform)
            choice.platform = wanted;
        return choice;
    }
    if (display.isEmpty()) {
        choice.error = QStringLiteral("%1 draws in an X window, and DISPLAY names no X display")
                           .arg(commandLine.arguments.at(1));
    } else if (wanted != qpaPlatform) {
        choice.platform = wanted;
    }
    return choice;
}
