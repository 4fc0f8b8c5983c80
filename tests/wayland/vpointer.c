/* A pointer device for tests on a wlroots compositor (sway), which offers
 * clients the wlr virtual-pointer protocol. Reads one command a line from
 * standard input and answers "ok" once the compositor has taken it:
 *
 *   move X Y     the pointer to X, Y in layout coordinates
 *   click        the left button pressed and released
 *
 * The device exists from start until standard input ends; the compositor
 * shows its pointer for that long. Usage: blobmere-vpointer WIDTH HEIGHT,
 * the size of the layout that X and Y are in. Exit code 0 at the end of
 * input, 1 when there is no compositor or no such protocol, 2 on bad usage.
 */
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct zwlr_virtual_pointer_manager_v1 *manager;
static struct wl_seat *seat;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !seat)
        seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void globalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = { global, globalRemove };

static uint32_t now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(int argc, char **argv)
{
    char *end = NULL;
    const long width = argc == 3 ? strtol(argv[1], &end, 10) : 0;
    const long height = width > 0 && *end == '\0' ? strtol(argv[2], &end, 10) : 0;
    if (width <= 0 || height <= 0 || *end != '\0') {
        fprintf(stderr, "usage: %s WIDTH HEIGHT (then move X Y or click, one a line)\n", argv[0]);
        return 2;
    }
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "%s: no Wayland compositor\n", argv[0]);
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "%s: the compositor offers no virtual pointers\n", argv[0]);
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);

    char line[128];
    int status = 0;
    while (status == 0 && fgets(line, sizeof line, stdin)) {
        long x = 0;
        long y = 0;
        if (sscanf(line, "move %ld %ld", &x, &y) == 2 && x >= 0 && y >= 0 && x <= width
            && y <= height) {
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), (uint32_t)x, (uint32_t)y,
                                                    (uint32_t)width, (uint32_t)height);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (strcmp(line, "click\n") == 0) {
            zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else {
            fprintf(stderr, "%s: unknown command %s", argv[0], line);
            status = 2;
            break;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "%s: the compositor went away\n", argv[0]);
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
