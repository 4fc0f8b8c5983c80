/*
 * Runs Weston as a client of a private X server, so that keys, pointer moves and screen pictures
 * all go through X. The constructor works in a fixed order: X server, connection, configuration,
 * compositor, window placement, then a wait for the drawn desktop; a step that fails leaves its
 * reason in failure and ends the start. Moving each output's window to its layout position makes X
 * screen coordinates equal layout coordinates, which input and grabbing rely on.
 */
#include "westonsession.h"

#include "common/xsession.h"
#include "wlpixels.h"

#include <QFile>
#include <QTest>

#include <X11/Xlib.h>

namespace {

// Weston's x11 backend names each output's window after the output.
QString outputTitle(int index)
{
    return QStringLiteral("Weston Compositor - screen%1").arg(index);
}

// A window's title: _NET_WM_NAME, which Weston sets, in UTF-8.
QString titleOf(Display *display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    QString title;
    // The length counts 32-bit units, so up to 4096 bytes are read. A window without the property
    // still gives Success but no data, hence the second test; its title stays empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &left, &data) == Success && data) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        XFree(data);
    }
    return title;
}

// The top-level window of that title, or 0.
Window windowTitled(Display *display, const QString &title)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    // Only direct children of the root are searched: a window that a window manager had put inside
    // a frame would not be found.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (titleOf(display, children[i]) == title)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

WestonSession::WestonSession(int outputCount, const QSize &outputSize)
    : CompositorSession(outputsOf(outputCount, outputSize))
{
    if (!failure.isEmpty())
        return;
    // One X screen as large as the whole layout, so that every output's window fits on it without
    // overlap.
    server = std::make_unique<VirtualDisplay>(QList<QSize>{ layoutRect().size() });
    if (!server->isRunning()) {
        failure = QStringLiteral("Xvfb did not start");
        return;
    }
    x = std::make_unique<XSession>(server->name());
    // A plain grey desktop (the scene rule looks for it to be gone), the
    // panel as it comes, and no idle lock of Weston's own while the saver runs.
    const QString config = work.filePath(QStringLiteral("weston.ini"));
    QFile file(config);
    if (!x->isOpen() || !file.open(QIODevice::WriteOnly)
        || file.write("[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff3f3f3f\n") < 0) {
        failure = QStringLiteral("cannot make Weston's files");
        return;
    }
    // Closing flushes the buffered text to disk before Weston reads it.
    file.close();
    const QStringList environment{ QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
                                   QStringLiteral("XDG_RUNTIME_DIR=") + runtimeDir,
                                   QStringLiteral("DISPLAY=") + server->name(), QStringLiteral("LANG=C.UTF-8") };
    // A single 60 seconds shared by the socket, the windows and the first drawing, not 60 for
    // each.
    QDeadlineTimer deadline(60000);
    if (!startCompositor(QStringLiteral("weston"),
                         { QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                           QStringLiteral("--output-count=%1").arg(outputCount),
                           QStringLiteral("--width=%1").arg(outputSize.width()),
                           QStringLiteral("--height=%1").arg(outputSize.height()),
                           QStringLiteral("--socket=wayland-blobmere"), QStringLiteral("--config=") + config },
                         environment, false)
        || !waitForSocket(deadline) || !placeOutputs(deadline))
        return;
    // Up once its shell has drawn the desktop on every output.
    bool drawn = false;
    // Every output must pass in the same round; the first that fails ends the round, and all are
    // looked at again after 100 ms.
    while (!deadline.hasExpired() && isRunning() && !drawn) {
        drawn = true;
        for (int i = 0; i < outputCount && drawn; ++i) {
            const QImage picture = grab(outputRect(i));
            drawn = !picture.isNull() && picture.pixel(picture.width() / 2, picture.height() / 2) == desktopColour();
        }
        if (!drawn)
            QTest::qWait(100);
    }
    if (!drawn)
        failure = QStringLiteral("Weston drew no desktop: ") + QString::fromLocal8Bit(compositorOutput());
}

WestonSession::~WestonSession()
{
    // Weston is a client of the X server, so it stops first, then the test's own connection
    // closes, and the server goes last.
    stop();
    x.reset();
    server.reset();
}

// The x11 backend opens every output's window at the X screen's corner;
// each goes where its output is.
bool WestonSession::placeOutputs(const QDeadlineTimer &deadline)
{
    for (int i = 0; i < outputCount(); ++i) {
        Window window = 0;
        // A window can exist before its title is set, so the search by title is repeated until it
        // matches, Weston ends or time runs out.
        while (!deadline.hasExpired() && isRunning() && !(window = windowTitled(x->handle(), outputTitle(i))))
            QTest::qWait(50);
        if (!window) {
            failure = QStringLiteral("Weston opened no window for output %1: ").arg(i)
                + QString::fromLocal8Bit(compositorOutput());
            return false;
        }
        XMoveWindow(x->handle(), window, outputRect(i).x(), outputRect(i).y());
        x->sync();
        // The move is only a request to the server; the position is read back until it matches,
        // since a grab before that would show the wrong output.
        while (!deadline.hasExpired() && x->geometryOf(window).topLeft() != outputRect(i).topLeft())
            QTest::qWait(50);
    }
    return true;
}

bool WestonSession::pressKey(const QString &key) const
{
    x->tapKey(key.toLatin1().constData());
    x->sync();
    // True says that Weston is still running, not that a client received the key.
    return isRunning();
}

bool WestonSession::movePointer(const QPoint &layoutPosition)
{
    x->moveMouse(0, layoutPosition.x(), layoutPosition.y());
    x->sync();
    return isRunning();
}

QImage WestonSession::grab(const QRect &rect) const
{
    const QImage screen = x->windowImage(DefaultRootWindow(x->handle()));
    // A null picture is passed on for the caller to test, as the constructor's wait does.
    return screen.isNull() ? screen : screen.copy(rect);
}

QRgb WestonSession::desktopColour() const
{
    // The constructor waits for exactly this colour, so the background-color written to weston.ini
    // has to agree with it.
    return wlpixels::desktopGrey;
}
