#include "platform/blankcursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

QCursor blankCursor()
{
    // Qt's Wayland plugin gives the compositor no cursor for Qt::BlankCursor,
    // and the compositor then goes on drawing its own arrow over the window.
    // A cursor picture of one transparent pixel is a cursor it draws, and
    // nothing shows.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QPixmap transparent(1, 1);
        transparent.fill(Qt::transparent);
        return QCursor(transparent, 0, 0);
    }
    return QCursor(Qt::BlankCursor);
}
