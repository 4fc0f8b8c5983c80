#ifndef SCREENREADER_H
#define SCREENREADER_H

#include "trace.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

// The benchmark's own connection to the X server: it reads the screen's
// pixels as a user sees them, notices windows being mapped, makes the
// preview's host window and presses a key through XTest.
class ScreenReader
{
public:
    ScreenReader()
        : display(XOpenDisplay(nullptr))
    {
        if (!display)
            return;
        root = DefaultRootWindow(display);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        whole = { 0, 0, attributes.width, attributes.height };
        XSelectInput(display, root, SubstructureNotifyMask);
    }
    ~ScreenReader()
    {
        if (display)
            XCloseDisplay(display);
    }
    bool isOpen() const { return display; }

    // The pixels of eight rows across rect.
    std::vector<unsigned long> sample(const Rect &rect)
    {
        std::vector<unsigned long> pixels;
        const Rect r = clip(rect);
        if (r.width <= 0 || r.height <= 0)
            return pixels;
        for (int i = 0; i < 8; ++i) {
            const int y = r.y + r.height * (2 * i + 1) / 16;
            XImage *image = XGetImage(display, root, r.x, y, unsigned(r.width), 1, AllPlanes, ZPixmap);
            if (!image)
                continue;
            for (int x = 0; x < r.width; ++x)
                pixels.push_back(XGetPixel(image, x, 0) & 0xffffff);
            XDestroyImage(image);
        }
        return pixels;
    }

    // Whether a window was mapped since the last call, on the root or in
    // the preview host.
    bool mapped()
    {
        bool any = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                any = true;
                lastMapped = event.xmap.window;
            }
        }
        return any;
    }

    // rect, given within the window mapped last, on the screen.
    Rect onScreen(Rect rect)
    {
        int x = 0, y = 0;
        Window child;
        if (lastMapped)
            XTranslateCoordinates(display, lastMapped, root, 0, 0, &x, &y, &child);
        rect.x += x;
        rect.y += y;
        return rect;
    }

    Window makeHost()
    {
        XSetWindowAttributes attributes;
        attributes.background_pixel = 0x808080;
        attributes.event_mask = SubstructureNotifyMask;
        const Window host = XCreateWindow(display, root, 100, 100, 320, 240, 0, CopyFromParent, InputOutput,
                                          CopyFromParent, CWBackPixel | CWEventMask, &attributes);
        XMapWindow(display, host);
        XSync(display, False);
        mapped();
        return host;
    }
    void destroy(Window window)
    {
        XDestroyWindow(display, window);
        XSync(display, False);
    }

    void pressKey()
    {
        const KeyCode key = XKeysymToKeycode(display, XK_space);
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
    }

    void forgetMapped() { lastMapped = 0; }

    Rect whole;

private:
    Rect clip(const Rect &rect) const
    {
        Rect r;
        r.x = std::max(rect.x, 0);
        r.y = std::max(rect.y, 0);
        r.width = std::min(rect.x + rect.width, whole.width) - r.x;
        r.height = std::min(rect.y + rect.height, whole.height) - r.y;
        return r;
    }

    Display *display;
    Window root = 0;
    Window lastMapped = 0;
};


#endif // SCREENREADER_H
