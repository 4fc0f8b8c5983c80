/*
 * Answers questions about an X server's windows, pointer and screen pixels by plain Xlib calls on
 * the connection an XSession holds, which must be open. watchMaps and sawAMap work as a pair on
 * that connection's event queue: the first selects and clears, the second drains. XSession::ping
 * reads and drops events from the same queue, so a ping or an embeddedWindow call between the two
 * can lose map events.
 */
#include "common/xprobe.h"

#include "common/xsession.h"

#include <QElapsedTimer>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace xprobe {

void watchMaps(XSession &x, int screen)
{
    Display *display = x.handle();
    XSelectInput(display, RootWindow(display, screen), StructureNotifyMask | SubstructureNotifyMask);
    XSync(display, True);   // forget what came before
}

bool sawAMap(XSession &x)
{
    Display *display = x.handle();
    // The round trip brings in the events the server sent before it, without discarding them. The
    // loop then empties the queue, so a second call reports only what came after this one.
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

unsigned long embeddedWindow(XSession &x, unsigned long host, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QList<unsigned long> children = x.children(host);
        // ping waits up to its own 5000 ms, not the time left, so a window that never answers can
        // hold the call that much beyond timeoutMs.
        if (children.size() == 1 && viewable(x, children.first()) && x.ping(children.first()))
            return children.first();
        QTest::qWait(50);
    }
    return 0;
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
    // A rect reaching outside the root fails the request and gives a null image, which shareOf
    // counts as 0.0.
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
    // With 2304 matching pixels in a 640x360 image this is 2304 / 230400 = 0.01.
    return double(count) / (qint64(image.width()) * image.height());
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
    // Xlib hands back format 32 data as an array of longs, the size of an Atom, even where a long
    // has 64 bits.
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
