#include "saver/qtpreview.h"

#include "platform/hostwatch.h"
#include "platform/hostwindow.h"
#include "render/scenesize.h"

#include <QCoreApplication>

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
    // The run ends when the host's area goes, with code 0; while the area is
    // out of sight (its window minimised) nothing is drawn.
    std::function<void()> resized;
    if (hostwindow::hostsFollowXScreenSaver())
        resized = [this] { followHostSize(); };
    hostWatch.reset(new HostWatch(previewHandle, [] { QCoreApplication::quit(); }, resized,
                                  [this](bool shown) { setInSight(shown); }));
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

// A host window that was there when the preview was made and is gone now
// does not come back (a window's handle names it only once), so there is
// nothing to wait for: this window went with it and must not be mapped.
// main asks and ends the run.
void QtPreview::showEvent(QShowEvent *event)
{
    QtBlobmere::showEvent(event);
    if (!hostwindow::isWindow(previewHandle)) {
        setAttribute(Qt::WA_DontShowOnScreen);
        gaveUpWaiting = true;
        return;
    }
    if (hostwindow::hostsFollowXScreenSaver())
        followHostSize();   // a resize before the watch began
}
