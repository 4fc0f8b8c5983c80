#ifndef DISPLAYPOWER_H
#define DISPLAYPOWER_H

#include <QScopedPointer>
#include <QString>

#include <functional>

class QWidget;

// What show mode needs from the system about its displays beyond Qt's
// screens: whether they are powered, and staying above other programs'
// windows. On Windows the console display state and WS_EX_TOPMOST. On X11
// nothing: saver daemons (XScreenSaver) stop their hacks themselves when the
// monitor powers down. On Wayland nothing either: wlroots' output power
// management would tell, but it grants an output's power control to one
// client at a time, and holding it would keep the idle daemon that powers
// the displays off from doing so; the compositor holds back the frame
// callbacks of a window it does not show (a workspace switched away), and
// Qt then draws no frames.
namespace displaypower {

// Tells onChange when displays are switched off (false) and back on or
// dimmed (true): the output's name, as QScreen::name() gives it, or an
// empty name for all of them at once.
class DisplayStateWatch
{
public:
    explicit DisplayStateWatch(std::function<void(const QString &output, bool on)> onChange);
    ~DisplayStateWatch();

    // Asks the system to report the display state to window's native window
    // (made if need be); the report stops when the window goes.
    void watch(QWidget *window);

    // Whether the output named is on, as last reported; true when unknown.
    bool isOn(const QString &output) const;

private:
    struct Private;
    QScopedPointer<Private> d;
};

// Keeps the window, not yet shown, above windows that other programs keep
// on top, as the system's own screen savers are.
void keepAboveOtherWindows(QWidget *window);

} // namespace displaypower

#endif // DISPLAYPOWER_H
