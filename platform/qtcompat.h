#ifndef QTCOMPAT_H
#define QTCOMPAT_H

// The one place that knows which Qt the program is built with. Blobmere's
// code is the same for Qt 5.15 and Qt 6; where their interfaces part ways,
// the difference is bridged here and nowhere else.

#include <QGuiApplication>
#include <QProcess>
#include <QtGlobal>

#include <functional>
#include <utility>

namespace qtcompat {

// Qt 6 turns a screen's logical resolution into a device pixel ratio as it
// is, fractions and all: 120 dpi would become a ratio of 1.25 at 96 dpi, 97
// a ratio of 1.0104. Qt 5 keeps the ratio at 1 and the resolution as the
// screen gives it. Rounding the ratio down to whole steps (up from x.75)
// keeps Qt 6 where Qt 5 is, up to 167 dpi: the same logical resolution, the
// same size hints and dialogs. A ratio the user sets with QT_SCALE_FACTOR
// still applies, fractional or not. Call before the application object is
// made.
inline void useWholeScreenScaleFactors()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

// On a sway with two outputs and a pointer, Qt 5.15's Wayland platform
// stops drawing the saver's window on the output the pointer is not on after
// its first frames (it waits for frame callbacks that do not come); Qt 6
// draws on every output.
constexpr bool waylandDrawsOnEveryOutput = QT_VERSION >= QT_VERSION_CHECK(6, 0, 0);

// A process that runs a function in the child between fork and exec. Qt 6
// takes the function; Qt 5 calls a virtual function that a subclass
// overrides.
class ProcessWithChildSetup : public QProcess
{
public:
    explicit ProcessWithChildSetup(std::function<void()> setup)
        : childSetup(std::move(setup))
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        setChildProcessModifier(childSetup);
#endif
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
protected:
    void setupChildProcess() override { childSetup(); }
#endif

private:
    std::function<void()> childSetup;
};

} // namespace qtcompat

#endif // QTCOMPAT_H
