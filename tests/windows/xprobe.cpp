#include "xprobe.h"

#include "common/xsession.h"

#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

namespace xprobe {

bool ping(XSession &x, unsigned long window, int timeoutMs)
{
    Display *display = x.handle();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    // The answer goes to the root for clients that watch its structure (Qt
    // sends it with StructureNotify and SubstructureRedirect).
    XSelectInput(display, attributes.root, StructureNotifyMask | SubstructureNotifyMask);

    static long token = 1000;
    ++token;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "_NET_WM_PING", False));
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.data.l[1] == token
                && answer.xclient.window == attributes.root)
                return true;
        }
        pollfd descriptor = { ConnectionNumber(display), POLLIN, 0 };
        poll(&descriptor, 1, 20);
    }
    return false;
}

void watchMaps(XSession &x, int screen)
{
    Display *display = x.handle();
    XSelectInput(display, RootWindow(display, screen), StructureNotifyMask | SubstructureNotifyMask);
    XSync(display, True);   // forget what came before
}

bool sawAMap(XSession &x)
{
    Display *display = x.handle();
    XSync(display, False);
    bool mapped = false;
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        mapped = mapped || event.type == MapNotify;
    }
    return mapped;
}

bool viewable(XSession &x, unsigned long window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x.handle(), window, &attributes)
        && attributes.map_state == IsViewable;
}

bool pointerInvisible(XSession &x)
{
    XFixesCursorImage *image = XFixesGetCursorImage(x.handle());
    if (!image)
        return false;
    bool invisible = true;
    for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) & 0xff)
            invisible = false;
    }
    XFree(image);
    return invisible;
}

QImage grab(XSession &x, int screen, const QRect &rect)
{
    Display *display = x.handle();
    XImage *image = XGetImage(display, RootWindow(display, screen), rect.x(), rect.y(),
                              unsigned(rect.width()), unsigned(rect.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage result(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x)
            result.setPixel(x, y, QRgb(XGetPixel(image, x, y) & 0xffffff));
    }
    XDestroyImage(image);
    return result;
}

double shareOf(const QImage &image, QRgb colour)
{
    if (image.isNull())
        return 0.0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    }
    return double(count) / (qint64(image.width()) * image.height());
}

unsigned long createWindow(XSession &x, const QRect &geometry, int screen, QRgb colour)
{
    Display *display = x.handle();
    // The servers here run 24-bit TrueColor, where a pixel value is its RGB.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
                                              geometry.x(), geometry.y(),
                                              unsigned(geometry.width()),
                                              unsigned(geometry.height()), 0, 0,
                                              colour & 0xffffff);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

QList<unsigned long> stacking(XSession &x, int screen)
{
    return x.children(RootWindow(x.handle(), screen));
}

bool asksForFullScreen(XSession &x, unsigned long window)
{
    Display *display = x.handle();
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) != Success || !data)
        return false;
    bool found = false;
    const Atom *atoms = reinterpret_cast<const Atom *>(data);
    for (unsigned long i = 0; i < count; ++i)
        found = found || atoms[i] == fullScreen;
    XFree(data);
    return found;
}

void setAutoRepeat(XSession &x, bool on)
{
    if (on)
        XAutoRepeatOn(x.handle());
    else
        XAutoRepeatOff(x.handle());
    XSync(x.handle(), False);
}

} // namespace xprobe
