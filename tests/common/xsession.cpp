/*
 * Runs virtual X servers and drives an X display over an Xlib connection: it finds and reads
 * windows, makes some of its own and fakes input. VirtualDisplay owns the Xvfb process and learns
 * the display's name from it; an XSession opened on that name has its own connection and closes
 * it. Window changes and faked input end in XSync, so the server has dealt with them before the
 * method returns. The methods that take a window need a display that did open.
 */
#include "common/xsession.h"

#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <unistd.h>

namespace {

// Tests look at windows that may vanish under them; a BadWindow must not end
// the test program the way Xlib's default handler would.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

VirtualDisplay::VirtualDisplay(const QList<QSize> &screens, int displayNumber)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // Xvfb inherits the pipe's write end and reports its display number there. With a negative
    // displayNumber no name is passed, and Xvfb picks a free number itself, so servers can run
    // side by side.
    QStringList arguments = { QStringLiteral("-displayfd"), QString::number(fds[1]),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp") };
    if (displayNumber >= 0)
        arguments.prepend(QStringLiteral(":%1").arg(displayNumber));
    // A first screen of 1280x720 becomes "-screen 0 1280x720x24". windowImage() and createWindow()
    // count on the depth of 24.
    for (int i = 0; i < screens.size(); ++i) {
        arguments << QStringLiteral("-screen") << QString::number(i)
                  << QStringLiteral("%1x%2x24").arg(screens[i].width()).arg(screens[i].height());
    }
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("Xvfb"), arguments);
    ::close(fds[1]);
    if (!server.waitForStarted(10000)) {
        ::close(fds[0]);
        return;
    }

    // Xvfb writes the display number it chose, then a newline, once it is ready.
    QByteArray number;
    char c = 0;
    // Blocks until the number is complete. Should Xvfb exit without a word, the read meets the end
    // of the pipe, because this process has closed its own write end; displayName then stays
    // empty.
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (!number.isEmpty())
        displayName = QStringLiteral(":") + QString::fromLatin1(number);
}

VirtualDisplay::~VirtualDisplay()
{
    if (server.state() != QProcess::NotRunning) {
        // A server asked to terminate can still remove its lock file and socket; a killed one
        // leaves them behind. Hence kill() only after five seconds.
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished(5000);
        }
    }
}

XSession::XSession(const QString &displayName)
{
    // Xlib keeps one error handler for the whole process, so this holds for every other Xlib
    // connection in the test too.
    XSetErrorHandler(ignoreXErrors);
    // A null name makes Xlib take the display from the DISPLAY variable. When opening fails,
    // screenCount() gives 0 and topLevelWindows() an empty list.
    display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.toLocal8Bit().constData());
}

XSession::~XSession()
{
    if (display)
        XCloseDisplay(display);
}

int XSession::screenCount() const
{
    return display ? ScreenCount(display) : 0;
}

QList<unsigned long> XSession::children(unsigned long window)
{
    QList<unsigned long> result;
    Window root = 0, parent = 0;
    Window *list = nullptr;
    unsigned count = 0;
    // The server lists children from the bottom to the top of the stacking order, and result keeps
    // that order. It stays empty when the window is gone.
    if (XQueryTree(display, window, &root, &parent, &list, &count)) {
        for (unsigned i = 0; i < count; ++i)
            result.append(list[i]);
        if (list)
            XFree(list);
    }
    return result;
}

// Gives 0 for a window that is gone, and also for a root window, which has no parent.
unsigned long XSession::parentOf(unsigned long window)
{
    Window root = 0, parent = 0;
    Window *list = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &list, &count))
        return 0;
    if (list)
        XFree(list);
    return parent;
}

QRect XSession::geometryOf(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return QRect();
    // The position is relative to the parent window, so it is a screen position only for children
    // of the root.
    return QRect(attributes.x, attributes.y, attributes.width, attributes.height);
}

QImage XSession::windowImage(unsigned long window)
{
    XWindowAttributes attributes;
    // The server refuses to read an unmapped window's pixels, hence the check. It also refuses a
    // window that reaches beyond the screen, which ends in a null image below.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return QImage();
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    // 24-bit TrueColor: a pixel value is its RGB.
    QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x)
            result.setPixel(x, y, QRgb(XGetPixel(image, x, y) & 0xffffff));
    }
    XDestroyImage(image);
    return result;
}

namespace {

// The window's title: _NET_WM_NAME, in UTF-8, where the program sets it (Qt
// and wine do), else WM_NAME.
QString titleOf(Display *display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString title;
    // The length counts 32-bit units, so up to 4096 bytes of title are read. A missing property is
    // Success as well, with type None, which is why the type is compared.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data && type == utf8 && format == 8) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
    }
    if (data)
        XFree(data);
    if (!title.isEmpty())
        return title;
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

} // namespace

QList<XWindow> XSession::topLevelWindows(const QString &wmClass)
{
    QList<XWindow> result;
    for (int screen = 0; screen < screenCount(); ++screen) {
        // Only direct children of the root are looked at: a window embedded in a host window is
        // not found here.
        for (unsigned long id : children(RootWindow(display, screen))) {
            XWindowAttributes attributes;
            // The window may have vanished since children() listed it; it is then left out.
            if (!XGetWindowAttributes(display, id, &attributes))
                continue;
            XClassHint hint;
            QString className;
            if (XGetClassHint(display, id, &hint)) {
                className = QString::fromLocal8Bit(hint.res_class);
                XFree(hint.res_name);
                XFree(hint.res_class);
            }
            if (className != wmClass || attributes.map_state != IsViewable)
                continue;
            XWindow window;
            window.id = id;
            window.screen = screen;
            window.geometry = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
            window.wmClass = className;
            window.title = titleOf(display, id);
            result.append(window);
        }
    }
    return result;
}

unsigned long XSession::createWindow(const QRect &geometry, int screen, QRgb colour, bool map)
{
    // The servers here run 24-bit TrueColor, where a pixel value is its RGB.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
                                              geometry.x(), geometry.y(),
                                              unsigned(geometry.width()), unsigned(geometry.height()),
                                              0, BlackPixel(display, screen), colour & 0xffffff);
    if (map)
        XMapWindow(display, window);
    // Once this returns, the window exists on the server and its id can be handed to another
    // client.
    XSync(display, False);
    return window;
}

void XSession::destroyWindow(unsigned long window)
{
    XDestroyWindow(display, window);
    XSync(display, False);
}

void XSession::resizeWindow(unsigned long window, const QSize &size)
{
    XResizeWindow(display, window, unsigned(size.width()), unsigned(size.height()));
    XSync(display, False);
}

// Tells whether the program behind window handles its events: it sends a _NET_WM_PING and waits
// for the program to send it back.
bool XSession::ping(unsigned long window, int timeoutMs)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    // The answer goes to the root for clients that watch its structure (Qt
    // sends it with StructureNotify and SubstructureRedirect).
    XSelectInput(display, attributes.root, StructureNotifyMask | SubstructureNotifyMask);

    // Each ping has a token of its own, so a late answer to one that timed out is not taken for
    // the answer to this one.
    static long token = 1000;
    ++token;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "_NET_WM_PING", False));
    // This is the timestamp's place in the protocol; the client returns it unchanged, so it can
    // carry the token.
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Xlib's own queue is emptied before poll(), which sees only the socket and would miss
        // events already read from it. Events that are not the answer are dropped.
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            // The answer is the same message with its window changed to the root.
            if (answer.type == ClientMessage && answer.xclient.data.l[1] == token
                && answer.xclient.window == attributes.root)
                return true;
        }
        pollfd descriptor = { ConnectionNumber(display), POLLIN, 0 };
        // Waits 20 ms at most, so that the timeout is checked again even when nothing comes in.
        poll(&descriptor, 1, 20);
    }
    return false;
}

// The key whose unshifted symbol is keysymName. A symbol the keyboard gives
// only with a modifier (ISO_Left_Tab is Shift+Tab) is put on a spare key of
// its own: pressing the modifier first would be input of its own.
static unsigned keycodeOf(Display *display, const char *keysymName)
{
    const KeySym keysym = XStringToKeysym(keysymName);
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym *map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perKey);
    if (!map)
        return 0;
    int found = 0, spare = 0;
    for (int code = first; code <= last && !found; ++code) {
        // The map holds perKey symbols for each keycode in turn: with first 8 and perKey 7,
        // keycode 10 starts at index 14.
        const KeySym *symbols = map + (code - first) * perKey;
        if (symbols[0] == keysym)
            found = code;
        bool empty = true;
        for (int i = 0; i < perKey; ++i)
            empty = empty && symbols[i] == NoSymbol;
        // Only a key without any symbol is spare, so no key in use loses its meaning; the first
        // one is taken.
        if (empty && !spare)
            spare = code;
    }
    XFree(map);
    if (!found && spare && keysym != NoSymbol) {
        KeySym symbol = keysym;
        // The mapping stays on the server, so the releaseKey() that follows finds the same key in
        // the loop above and takes no second spare.
        XChangeKeyboardMapping(display, spare, 1, &symbol, 1);
        XSync(display, False);
        found = spare;
    }
    return unsigned(found);
}

void XSession::pressKey(const char *keysymName)
{
    // The key stays down on the server until releaseKey() is called with the same name.
    XTestFakeKeyEvent(display, keycodeOf(display, keysymName), True, CurrentTime);
    XSync(display, False);
}

void XSession::releaseKey(const char *keysymName)
{
    XTestFakeKeyEvent(display, keycodeOf(display, keysymName), False, CurrentTime);
    XSync(display, False);
}

void XSession::tapKey(const char *keysymName)
{
    pressKey(keysymName);
    releaseKey(keysymName);
}

void XSession::pressButton(unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void XSession::releaseButton(unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void XSession::moveMouse(int screen, int x, int y)
{
    // XTest moves the pointer only within its current screen; a warp takes it
    // to another one.
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    // XQueryPointer returns False when the pointer is on another screen than the window asked
    // about, which is the case that needs the warp.
    if (!XQueryPointer(display, RootWindow(display, screen), &root, &child, &rootX, &rootY,
                       &windowX, &windowY, &mask))
        XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0, x, y);
    XTestFakeMotionEvent(display, screen, x, y, CurrentTime);
    XSync(display, False);
}

void XSession::sync()
{
    // Returns once the server has handled all requests sent so far; False keeps the events already
    // queued.
    XSync(display, False);
}
