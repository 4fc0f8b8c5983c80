/* What the tests' input clients share: the size of the layout, from their
 * command line, and their orders, one a line on standard input, each
 * answered "ok" on standard output once the compositor has taken it:
 *
 *   move X Y     the pointer to X, Y in layout coordinates
 *   click        the left button pressed and released
 *   key CODE     the key of Linux key code CODE pressed and released
 */
#ifndef INPUTORDERS_H
#define INPUTORDERS_H

#include <stdint.h>
#include <wayland-client.h>

/* A device's answer to each order: 0 when it took it, anything else for an
 * order it cannot take (a place outside the layout, a key it has none of). */
struct InputDevice
{
    int (*move)(void *data, long x, long y);
    int (*click)(void *data);
    int (*key)(void *data, long code);
    void *data;
};

/* WIDTH HEIGHT from the command line: 0, or 2 after a usage line that names
 * the orders the program takes. */
int readLayoutSize(int argc, char **argv, const char *orders, long *width, long *height);

/* Follows the orders on standard input until it ends: 0 then, 2 after an
 * order the device did not take, 1 when the compositor went. */
int followOrders(const char *program, struct wl_display *display, const struct InputDevice *device);

/* The compositor WAYLAND_DISPLAY names, its globals given to listener
 * before this returns; NULL, after a line saying so, where there is none. */
struct wl_display *connectToCompositor(const char *program, const struct wl_registry_listener *listener);

/* A registry listener's end of a global, which these clients do not follow. */
void ignoreGlobalRemove(void *data, struct wl_registry *registry, uint32_t name);

#endif
