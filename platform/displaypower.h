#ifndef DISPLAYPOWER_H
#define DISPLAYPOWER_H

#include <QScopedPointer>

#include <functional>

class QWidget;

// What show mode needs from the system about its displays beyond Qt's
// screens: whether they are powered, and staying above other programs'
// windows. On Windows the console display state and WS_EX_TOPMOST; on Linux
// nothing here: a Wayland compositor stops exposing the windows of an output
// that is off, and X11 savers (XScreenSaver) stop their hacks themselves.
namespace displaypower {

// Tells onChange when the displays are switched off (false) and back on or
// dimmed (true), as the system reports it to the windows it is given.
class DisplayStateWatch
{
public:
    explicit DisplayStateWatch(std::function<void(bool)> onChange);
    ~DisplayStateWatch();

    // Asks the system to report the display state to window's native window
    // (made if need be); the report stops when the window goes.
    void watch(QWidget *window);

private:
    struct Private;
    QScopedPointer<Private> d;
};

// Keeps the window, not yet shown, above windows that other programs keep
// on top, as the system's own screen savers are.
void keepAboveOtherWindows(QWidget *window);

} // namespace displaypower

#endif // DISPLAYPOWER_H
