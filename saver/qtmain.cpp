#include "saver/qtmain.h"
#include "platform/blankcursor.h"

#include "platform/phasetrace.h"

#include <QCoreApplication>
#include <QCursor>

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
    QCoreApplication::quit();
}

// Eleven moves are tolerated, so a nudge of the desk does not end the show;
// the twelfth ends it.
void QtMain::mouseMoveEvent(QMouseEvent *event)
{
    phasetrace::mark("move", mouseMoveCount + 1);
    QtBlobmere::mouseMoveEvent(event);
    if (mouseMoveCount++ > 10)
        QCoreApplication::quit();
}

void QtMain::keyPressEvent(QKeyEvent *event)
{
    phasetrace::mark("key");
    QtBlobmere::keyPressEvent(event);
    QCoreApplication::quit();
    phasetrace::mark("quit");
}
