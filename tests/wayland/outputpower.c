/* Asks a wlroots compositor (sway) for the power control of each of its
 * outputs, as an idle daemon that powers displays off does, and prints its
 * answer, one line an output in the order the compositor announces them:
 *
 *   mode N       granted; N is the output's power mode (0 off, 1 on)
 *   failed       refused: wlroots grants an output's control to one client
 *                at a time
 *   no answer    nothing came before the time was up
 *
 * The controls are let go at the end; no mode is ever set. Usage:
 * blobmere-outputpower [TIMEOUT_MS], 5000 by default. Exit code 0 when every
 * output answered, 1 when there is no compositor, no such protocol or no
 * answer in time, 2 on bad usage.
 */
#include "wlr-output-power-management-unstable-v1-client-protocol.h"

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

enum { maxOutputs = 16 };

struct output
{
    struct wl_output *output;
    struct zwlr_output_power_v1 *power;
    int answered;
    int failed;
    uint32_t mode;
};

static struct zwlr_output_power_manager_v1 *manager;
static struct output outputs[maxOutputs];
static int outputCount;
static int synced;

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_output_power_manager_v1_interface, 1);
    else if (strcmp(interface, wl_output_interface.name) == 0 && outputCount < maxOutputs)
        outputs[outputCount++].output = wl_registry_bind(registry, name, &wl_output_interface, 1);
}

static void globalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = { global, globalRemove };

static void syncDone(void *data, struct wl_callback *callback, uint32_t serial)
{
    (void)data;
    (void)serial;
    wl_callback_destroy(callback);
    synced = 1;
}

static const struct wl_callback_listener syncListener = { syncDone };

static void powerMode(void *data, struct zwlr_output_power_v1 *power, uint32_t mode)
{
    (void)power;
    struct output *output = data;
    output->answered = 1;
    output->mode = mode;
}

static void powerFailed(void *data, struct zwlr_output_power_v1 *power)
{
    (void)power;
    struct output *output = data;
    output->answered = 1;
    output->failed = 1;
}

static const struct zwlr_output_power_v1_listener powerListener = { powerMode, powerFailed };

static int everyOutputAnswered(void)
{
    for (int i = 0; i < outputCount; ++i) {
        if (!outputs[i].answered)
            return 0;
    }
    return 1;
}

static int isSynced(void)
{
    return synced;
}

static long long nowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

/* Handles the compositor's events until done() or the deadline, never
 * blocking past it; 1 when done. */
static int dispatchUntil(struct wl_display *display, int (*done)(void), long long deadline)
{
    while (!done()) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        if (done()) {
            wl_display_cancel_read(display);
            break;
        }
        wl_display_flush(display);
        const long long left = deadline - nowMs();
        struct pollfd readable = { wl_display_get_fd(display), POLLIN, 0 };
        if (left <= 0 || poll(&readable, 1, (int)left) <= 0) {
            wl_display_cancel_read(display);
            return 0;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    char *end = NULL;
    const long timeoutMs = argc == 2 ? strtol(argv[1], &end, 10) : 5000;
    if (argc > 2 || (end && *end != '\0') || timeoutMs <= 0) {
        fprintf(stderr, "usage: %s [TIMEOUT_MS]\n", argv[0]);
        return 2;
    }
    const long long deadline = nowMs() + timeoutMs;
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "%s: no Wayland compositor\n", argv[0]);
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_callback_add_listener(wl_display_sync(display), &syncListener, NULL);
    if (!dispatchUntil(display, isSynced, deadline)) {
        fprintf(stderr, "%s: the compositor did not answer\n", argv[0]);
        return 1;
    }
    if (!manager) {
        fprintf(stderr, "%s: the compositor offers no output power management\n", argv[0]);
        return 1;
    }

    for (int i = 0; i < outputCount; ++i) {
        outputs[i].power = zwlr_output_power_manager_v1_get_output_power(manager, outputs[i].output);
        zwlr_output_power_v1_add_listener(outputs[i].power, &powerListener, &outputs[i]);
    }
    const int answered = dispatchUntil(display, everyOutputAnswered, deadline);
    for (int i = 0; i < outputCount; ++i) {
        if (!outputs[i].answered)
            printf("no answer\n");
        else if (outputs[i].failed)
            printf("failed\n");
        else
            printf("mode %u\n", outputs[i].mode);
        zwlr_output_power_v1_destroy(outputs[i].power);
        wl_output_destroy(outputs[i].output);
    }
    zwlr_output_power_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_flush(display);
    wl_display_disconnect(display);
    return answered ? 0 : 1;
}
