/*
 * Turns text orders into calls through an InputDevice table. A client first reads its layout size,
 * then connects with a registry listener that collects the globals it needs, and last hands the
 * display and its device to followOrders, which loops until input ends or an order fails.
 */
#include "inputorders.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int readLayoutSize(int argc, char **argv, const char *orders, long *width, long *height)
{
    /* A wrong argument count makes width 0, so the tests below stop before reading end, still
       NULL. "800x" parses as 800 but leaves end at the x, so height becomes 0 and the usage line
       follows. */
    char *end = NULL;
    *width = argc == 3 ? strtol(argv[1], &end, 10) : 0;
    *height = *width > 0 && *end == '\0' ? strtol(argv[2], &end, 10) : 0;
    if (*width <= 0 || *height <= 0 || *end != '\0') {
        fprintf(stderr, "usage: %s WIDTH HEIGHT (then %s, one a line)\n", argv[0], orders);
        return 2;
    }
    return 0;
}

int followOrders(const char *program, struct wl_display *display, const struct InputDevice *device)
{
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        long x = 0;
        long y = 0;
        long code = 0;
        /* Starts as refused, so an unmatched line, or a key order to a device without a key
           function, ends in the error below. */
        int refused = 1;
        if (sscanf(line, "move %ld %ld", &x, &y) == 2)
            refused = device->move(device->data, x, y);
        else if (strcmp(line, "click\n") == 0)
            refused = device->click(device->data);
        else if (sscanf(line, "key %ld", &code) == 1 && device->key)
            refused = device->key(device->data, code);
        if (refused) {
            fprintf(stderr, "%s: unknown command %s", program, line);
            return 2;
        }
        /* The roundtrip returns once the compositor has handled the requests sent before it, so
           "ok" is not printed early. */
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "%s: the compositor went away\n", program);
            return 1;
        }
        printf("ok\n");
        /* Standard output to a pipe is fully buffered; unflushed, the answer would stay here while
           the reader waits for it. */
        fflush(stdout);
    }
    return 0;
}

struct wl_display *connectToCompositor(const char *program, const struct wl_registry_listener *listener)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "%s: no Wayland compositor\n", program);
        return NULL;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, listener, NULL);
    wl_display_roundtrip(display);
    return display;
}

void ignoreGlobalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}
