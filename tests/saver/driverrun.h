#ifndef DRIVERRUN_H
#define DRIVERRUN_H

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

// The saver of the driver table, started on a display of the test's: the
// Linux build as a child process (driverrun_linux.cpp), or the Windows build
// under wine (tests/win32/driverrun_wine.cpp), whichever the test program
// links. One table of driver shapes then serves both.
class DriverRun
{
public:
    virtual ~DriverRun() = default;
    virtual bool isRunning() const = 0;
    virtual bool waitForExit(int timeoutMs) = 0;
    virtual bool crashed() const = 0;
    virtual int exitCode() const = 0;
    // What the saver has written to standard error so far.
    virtual QByteArray standardError() = 0;
};

// One screen of a display: its X screen and its place there.
struct ScreenPlace
{
    int xScreen;
    QRect rect;
};

// A display with two screens for show mode, ended with the object.
class TwoScreens
{
public:
    virtual ~TwoScreens() = default;
    virtual QString name() const = 0;
    virtual QList<ScreenPlace> screens() const = 0;
};

namespace driverrun {

// Which build runs: "Linux" or "Windows under wine".
QString saverName();

// The WM_CLASS class of the saver's top-level windows.
QString windowClass();

// Whether the run covers preview and configure mode too; the wine run does
// show mode only.
bool runsEveryMode();

// Before the first run and after the last.
void setUp();
void tearDown();

// Two screens side by side: two X screens of a private Xvfb for the Linux
// build; the two RandR monitors of the test's own display under wine, whose
// Windows programs see one X screen only.
std::unique_ptr<TwoScreens> twoScreens();

// The saver with the arguments on the display, with environment entries
// (VAR=value) added; dataHome is the user's data folder the Linux build is
// given.
std::unique_ptr<DriverRun> start(const QStringList &arguments, const QString &displayName,
                                 const QStringList &environment, const QString &dataHome);

// Where the run writes its shader log, given the same dataHome.
QString shaderLogPath(const QString &dataHome);

} // namespace driverrun

#endif // DRIVERRUN_H
