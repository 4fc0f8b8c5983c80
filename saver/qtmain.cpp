#include "saver/qtmain.h"
#include "platform/blankcursor.h"

#include "platform/phasetrace.h"

#include <QCoreApplication>
#include <QCursor>

namespace {

// Ends the show: the event loop returns 0, and main destroys the windows
// after it. QCoreApplication::quit() would, with Qt 6, first close every
// window from within the input handler, while they draw; under a Wayland
// compositor that made libwayland abort now and then ("wl_proxy_unref:
// Assertion `proxy->refcount > 0' failed"): Qt 6.4 handles the windows'
// frame callbacks on a thread of its own.
void endShow()
{
    QCoreApplication::exit(0);
}

} // namespace

QtMain::QtMain(QWidget *parent)
    : QtBlobmere(parent)
    , mouseMoveCount(0)
{
    setCursor(blankCursor());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QtMain::~QtMain() = default;

void QtMain::mousePressEvent(QMouseEvent *event)
{
    QtBlobmere::mousePressEvent(event);
    endShow();
}

// Eleven moves are tolerated, so a nudge of the desk does not end the show;
// the twelfth ends it.
void QtMain::mouseMoveEvent(QMouseEvent *event)
{
    phasetrace::mark("move", mouseMoveCount + 1);
    QtBlobmere::mouseMoveEvent(event);
    if (mouseMoveCount++ > 10)
        endShow();
}

void QtMain::keyPressEvent(QKeyEvent *event)
{
    phasetrace::mark("key");
    QtBlobmere::keyPressEvent(event);
    endShow();
    phasetrace::mark("quit");
}
