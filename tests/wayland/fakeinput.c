/* Input for tests on Plasma's compositor, KWin, through its fake-input
 * protocol (offered to clients when KWin runs with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). Reads one command a line from
 * standard input and answers "ok" once the compositor has taken it:
 *
 *   move X Y     the pointer to X, Y in layout coordinates
 *   click        the left button pressed and released
 *   key CODE     the key of Linux key code CODE pressed and released
 *
 * Usage: blobmere-fakeinput WIDTH HEIGHT, the size of the layout that X and
 * Y are in. Exit code 0 at the end of input, 1 when there is no compositor
 * or no such protocol, 2 on bad usage or a bad command.
 */
#include "fake-input-client-protocol.h"
#include "inputorders.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *input;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static const struct wl_registry_listener registryListener = { global, ignoreGlobalRemove };

static long layoutWidth;
static long layoutHeight;

static int move(void *data, long x, long y)
{
    (void)data;
    if (x < 0 || y < 0 || x >= layoutWidth || y >= layoutHeight)
        return 1;
    org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int((int)x), wl_fixed_from_int((int)y));
    return 0;
}

static int click(void *data)
{
    (void)data;
    org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    return 0;
}

static int key(void *data, long code)
{
    (void)data;
    if (code <= 0 || code > KEY_MAX)
        return 1;
    org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code, WL_KEYBOARD_KEY_STATE_RELEASED);
    return 0;
}

int main(int argc, char **argv)
{
    if (readLayoutSize(argc, argv, "move X Y, click or key CODE", &layoutWidth, &layoutHeight) != 0)
        return 2;
    struct wl_display *display = connectToCompositor(argv[0], &registryListener);
    if (!display)
        return 1;
    if (!input) {
        fprintf(stderr, "%s: the compositor offers no fake input of version 4\n", argv[0]);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "Blobmere tests", "input for the saver under test");
    wl_display_roundtrip(display);

    const struct InputDevice device = { move, click, key, NULL };
    const int status = followOrders(argv[0], display, &device);
    if (status == 1)
        return 1;
    org_kde_kwin_fake_input_destroy(input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
