// The plain window the start-up benchmark sets the saver beside: a
// full-screen X11 window of one colour (#3080c0) that a key ends. It does
// nothing else, so its start and end are the display's own cost.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    attributes.background_pixel = 0x3080c0;
    attributes.event_mask = KeyPressMask | ButtonPressMask | ExposureMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0,
        unsigned(DisplayWidth(display, screen)), unsigned(DisplayHeight(display, screen)), 0,
        CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress || event.type == ButtonPress)
            break;
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
