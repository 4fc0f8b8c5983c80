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
#include "inputorders.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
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

static const struct wl_registry_listener registryListener = { global, ignoreGlobalRemove };

static uint32_t now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static long layoutWidth;
static long layoutHeight;

static int move(void *pointer, long x, long y)
{
    if (x < 0 || y < 0 || x > layoutWidth || y > layoutHeight)
        return 1;
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), (uint32_t)x, (uint32_t)y, (uint32_t)layoutWidth,
                                            (uint32_t)layoutHeight);
    zwlr_virtual_pointer_v1_frame(pointer);
    return 0;
}

static int click(void *pointer)
{
    zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, now(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    return 0;
}

int main(int argc, char **argv)
{
    if (readLayoutSize(argc, argv, "move X Y or click", &layoutWidth, &layoutHeight) != 0)
        return 2;
    struct wl_display *display = connectToCompositor(argv[0], &registryListener);
    if (!display)
        return 1;
    if (!manager) {
        fprintf(stderr, "%s: the compositor offers no virtual pointers\n", argv[0]);
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);

    const struct InputDevice device = { move, click, NULL, pointer };
    const int status = followOrders(argv[0], display, &device);
    if (status == 1)
        return 1;
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
