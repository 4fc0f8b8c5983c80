#include "saver/qtblackcover.h"
#include "platform/blankcursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>

QtBlackCover::QtBlackCover(QWidget *inputTarget)
    : QWidget(nullptr)
    , inputTarget(inputTarget)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // As the window it stands for: no pointer, the keyboard, every move.
    setCursor(blankCursor());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

QtBlackCover::~QtBlackCover() = default;

bool QtBlackCover::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        return QCoreApplication::sendEvent(inputTarget, event);
    default:
        return QWidget::event(event);
    }
}
