#ifndef DRIVERRUN_H
#define DRIVERRUN_H

#include "saver/saverprocess.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>

class XSession;
struct XWindow;

// The saver of the driver table, started on a display of the test's, and
// the displays, hosts and dialogs it runs in: the Linux build's
// (driverrun_linux.cpp) or the Windows build's under wine
// (tests/win32/driverrun_wine.cpp), whichever the test program links. One
// table of driver shapes then serves both.

// One screen of a display: its X screen and its place there.
struct ScreenPlace
{
    int xScreen;
    QRect rect;
};

// A display for one run, ended with the object when it is the test's own.
class TestDisplay
{
public:
    virtual ~TestDisplay() = default;
    virtual QString name() const = 0;
    virtual QList<ScreenPlace> screens() const = 0;
};

// A host window for preview mode, filled with a colour of its own; the area
// goes with the object.
class PreviewHost
{
public:
    virtual ~PreviewHost() = default;
    // What /p is given: an X window id, or under wine a Windows handle.
    virtual QString handle() const = 0;
    virtual QRgb colour() const = 0;
    // Whether the saver's window is inside the area.
    virtual bool holdsSaverWindow() = 0;
    // The area as the screen shows it.
    virtual QImage area() = 0;
    // What the saver's window shows: the area itself on Linux; under wine,
    // which shows no window of one process inside another's, the drawable
    // wine keeps for the saver's window off the screen, null while there is
    // none to be seen.
    virtual QImage saverPixels() = 0;
    // Takes the area away, as a host does when it closes its settings.
    virtual void destroy() = 0;
};

namespace driverrun {

// A display with screens of the given sizes: the X screens of a private
// Xvfb for the Linux build. Under wine, whose Windows programs see one X
// screen only and whose server belongs to the display it started on, the
// test's own display, whatever the sizes: the two RandR monitors of
// tools/with-dummy-monitors.sh, side by side.
std::unique_ptr<TestDisplay> display(const QList<QSize> &sizes);

// A preview host of 320x240 on the display.
std::unique_ptr<PreviewHost> previewHost(XSession &x, const QString &displayName);

// Where the settings dialog shows its live preview, within its window; an
// empty rectangle when it cannot be found out.
QRect settingsPreviewPlace();

// Presses Escape in the window, given the focus first.
void pressEscapeIn(XSession &x, const XWindow &window, const QString &displayName);

// The saver with the arguments on the display, with environment entries
// (VAR=value) added; dataHome is the user's data folder the Linux build is
// given.
std::unique_ptr<SaverProcess> start(const QStringList &arguments, const QString &displayName,
                                 const QStringList &environment, const QString &dataHome);

// Where the run writes its shader log, given the same dataHome.
QString shaderLogPath(const QString &dataHome);

} // namespace driverrun

#endif // DRIVERRUN_H
