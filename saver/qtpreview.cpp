#include "saver/qtpreview.h"

#include "platform/hostwindow.h"
#include "render/scenesize.h"

#include <QCoreApplication>

namespace {

// How often the show handler tests for the host window before it gives up:
// a host that is not there within two seconds will not come.
const int hostWindowTries = 5;
const unsigned hostWindowPollMs = 500;

} // namespace

QtPreview::QtPreview(const QString &handleText, QWidget *parent)
    : QtBlobmere(parent)
    , previewHandle(quintptr(handleText.toLongLong(nullptr, 10)))
{
    setWindowFlags(Qt::FramelessWindowHint);
    hostwindow::setParent(winId(), previewHandle);
    // The host measures its area in device pixels, Qt sizes widgets in
    // logical ones: at a device pixel ratio above 1 the host's numbers taken
    // as they are would make the preview overflow its host.
    const hostwindow::ClientRect client = hostwindow::getClientRect(previewHandle);
    move(0, 0);
    resize(logicalSizeCovering(QSize(int(client.right), int(client.bottom)), devicePixelRatioF()));
}

// XScreenSaver's settings preview resizes its window with the dialog, and
// its daemon resizes its own when a monitor changes: the scene keeps filling
// the host's area. The position is given again because Qt, which takes the
// window for a top-level one, keeps it in the root's coordinates.
void QtPreview::followHostSize()
{
    const hostwindow::ClientRect client = hostwindow::getClientRect(previewHandle);
    const QSize hostSize(int(client.right), int(client.bottom));
    const QSize logical = logicalSizeCovering(hostSize, devicePixelRatioF());
    if (!hostSize.isEmpty() && logical != size())
        setGeometry(QRect(QPoint(0, 0), logical));
}

QtPreview::~QtPreview() = default;

bool QtPreview::hasHostWindow() const
{
    return hostwindow::isWindow(previewHandle);
}

bool QtPreview::gaveUpOnHost() const
{
    return gaveUpWaiting;
}

// Both timers end here: the repaint timer and the one-second timer of the
// show handler each repaint and look for the host window.
void QtPreview::timerEvent(QTimerEvent *event)
{
    QtBlobmere::timerEvent(event);
    if (!hostwindow::isWindow(previewHandle))
        QCoreApplication::quit();
    else if (hostwindow::hostsFollowXScreenSaver())
        followHostSize();
}

void QtPreview::showEvent(QShowEvent *event)
{
    QtBlobmere::showEvent(event);
    for (int tries = 1; !hostwindow::isWindow(previewHandle); ++tries) {
        if (tries == hostWindowTries) {
            // The host went away before the preview ever ran, and this window
            // with it: there is nothing left to map. main asks and ends the run.
            setAttribute(Qt::WA_DontShowOnScreen);
            gaveUpWaiting = true;
            return;
        }
        hostwindow::sleep(hostWindowPollMs);
    }
    startTimer(1000);
}
