#include "platform/hostwindow.h"

#include "platform/displayloss.h"
#include "platform/qtcompat.h"

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace hostwindow {

namespace {

// Qt's own connection, to the display Qt was given, which is where the
// saver's windows are: a connection of our own, from DISPLAY, could name
// another display, and would see a window Qt has just created only once Qt
// has sent it. Every request that can fail is checked and its error freed
// here, so a window that has gone never reaches an error handler: Qt's
// reader reports only the errors of requests nobody checks. Null where Qt
// does not run on X. A connection that broke ends the run, as Qt's event
// loop would on its next turn: the host's window is not gone, the display is.
xcb_connection_t *connection()
{
    xcb_connection_t *c = qtcompat::x11Connection();
    if (c && xcb_connection_has_error(c))
        displayloss::endRun("X11");
    return c;
}

// X window ids are 32-bit; 0 and anything wider names no window.
bool toWindowId(Handle window, xcb_window_t *id)
{
    if (window == 0 || window > UINT32_MAX)
        return false;
    *id = xcb_window_t(window);
    return true;
}

} // namespace

bool isWindow(Handle window)
{
    xcb_connection_t *c = connection();
    xcb_window_t id = 0;
    if (!c || !toWindowId(window, &id))
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), &error);
    const bool exists = reply != nullptr;
    std::free(reply);
    std::free(error);
    return exists;
}

void setParent(Handle child, Handle parent)
{
    xcb_connection_t *c = connection();
    xcb_window_t childId = 0;
    xcb_window_t parentId = 0;
    if (!c || !toWindowId(child, &childId) || !toWindowId(parent, &parentId))
        return;
    // Requests on one connection reach the server in the order they were
    // made, and Qt's Xlib requests wait in Xlib's buffer until flushed: sent
    // first, they have made the child before the server moves it. The check
    // waits for the server's answer, so the child is in its host on return.
    if (Display *display = qtcompat::x11Display())
        XFlush(display);
    std::free(xcb_request_check(c, xcb_reparent_window_checked(c, childId, parentId, 0, 0)));
}

ClientRect getClientRect(Handle window)
{
    ClientRect client;
    xcb_connection_t *c = connection();
    xcb_window_t id = 0;
    if (!c || !toWindowId(window, &id))
        return client;
    xcb_generic_error_t *error = nullptr;
    xcb_get_geometry_reply_t *reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), &error);
    if (reply) {
        client.right = reply->width;
        client.bottom = reply->height;
    }
    std::free(reply);
    std::free(error);
    return client;
}

bool hostsFollowXScreenSaver()
{
    return true;
}

Handle rootWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    // The display's default screen, as its name says (":0.1" the second).
    Display *display = qtcompat::x11Display();
    int screenNumber = display ? DefaultScreen(display) : 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; screens.rem > 0; xcb_screen_next(&screens), --screenNumber) {
        if (screenNumber == 0)
            return screens.data->root;
    }
    return 0;
}

} // namespace hostwindow
