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

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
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

static void globalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = { global, globalRemove };

int main(int argc, char **argv)
{
    char *end = NULL;
    const long width = argc == 3 ? strtol(argv[1], &end, 10) : 0;
    const long height = width > 0 && *end == '\0' ? strtol(argv[2], &end, 10) : 0;
    if (width <= 0 || height <= 0 || *end != '\0') {
        fprintf(stderr, "usage: %s WIDTH HEIGHT (then move X Y, click or key CODE, one a line)\n", argv[0]);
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
    if (!input) {
        fprintf(stderr, "%s: the compositor offers no fake input of version 4\n", argv[0]);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "Blobmere tests", "input for the saver under test");
    wl_display_roundtrip(display);

    char line[128];
    int status = 0;
    while (status == 0 && fgets(line, sizeof line, stdin)) {
        long x = 0;
        long y = 0;
        long code = 0;
        if (sscanf(line, "move %ld %ld", &x, &y) == 2 && x >= 0 && y >= 0 && x < width && y < height) {
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int((int)x),
                                                            wl_fixed_from_int((int)y));
        } else if (strcmp(line, "click\n") == 0) {
            org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (sscanf(line, "key %ld", &code) == 1 && code > 0 && code <= KEY_MAX) {
            org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code, WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(input, (uint32_t)code, WL_KEYBOARD_KEY_STATE_RELEASED);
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
    org_kde_kwin_fake_input_destroy(input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
