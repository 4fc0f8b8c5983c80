#ifndef QTCOMPAT_H
#define QTCOMPAT_H

// The one place that knows which Qt the program is built with. Blobmere's
// code is the same for Qt 5.15 and Qt 6; where their interfaces part ways,
// the difference is bridged here and nowhere else.

#include <QGuiApplication>
#include <QtGlobal>

#if !defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QX11Info>
#endif

namespace qtcompat {

// The type of the result argument of QAbstractNativeEventFilter::nativeEventFilter:
// long in Qt 5, qintptr in Qt 6.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using NativeEventResult = qintptr;
#else
using NativeEventResult = long;
#endif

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

#if !defined(Q_OS_WIN)
// The X connection Qt's xcb platform works on, and its Xlib display: those
// of the display Qt was given, by DISPLAY or by its -display argument. Null
// before the application object exists and under any other platform
// (Wayland, offscreen). Qt 6 hands them out through QtGui's native
// interface, Qt 5 through its X11Extras module.
inline xcb_connection_t *x11Connection()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
#else
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
#endif
}

inline Display *x11Display()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
#else
    return QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
#endif
}
#endif

} // namespace qtcompat

#endif // QTCOMPAT_H
