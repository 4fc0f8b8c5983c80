#include "platform/displaypower.h"

#include "wlr-output-power-management-unstable-v1-client-protocol.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstring>
#include <poll.h>
#include <list>
#include <memory>

namespace displaypower {

// On Wayland, a connection of its own to the compositor, beside Qt's, asks
// wlroots' output power management for each output's power mode. Compositors
// without it, and X11, report nothing: every output counts as on.
struct DisplayStateWatch::Private
{
    struct Output
    {
        Private *owner = nullptr;
        uint32_t global = 0;
        wl_output *output = nullptr;
        zwlr_output_power_v1 *power = nullptr;
        QString name;
        bool on = true;
    };

    ~Private();
    void connectToCompositor();
    void watchPower(Output *output);
    void report(const Output &output) const;
    void dispatch();

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version);
    static void globalRemove(void *data, wl_registry *registry, uint32_t name);
    static void outputName(void *data, wl_output *output, const char *name);
    static void powerMode(void *data, zwlr_output_power_v1 *power, uint32_t mode);
    static void powerFailed(void *data, zwlr_output_power_v1 *power);

    static const wl_registry_listener registryListener;
    static const wl_output_listener outputListener;
    static const zwlr_output_power_v1_listener powerListener;

    std::function<void(const QString &, bool)> onChange;
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    zwlr_output_power_manager_v1 *manager = nullptr;
    std::list<Output> outputs;
    std::unique_ptr<QSocketNotifier> readable;
};

namespace {

void ignoreGeometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
                    const char *, int32_t)
{
}
void ignoreMode(void *, wl_output *, uint32_t, int32_t, int32_t, int32_t) {}
void ignoreDone(void *, wl_output *) {}
void ignoreScale(void *, wl_output *, int32_t) {}
void ignoreDescription(void *, wl_output *, const char *) {}

} // namespace

const wl_registry_listener DisplayStateWatch::Private::registryListener = { global, globalRemove };
const wl_output_listener DisplayStateWatch::Private::outputListener = {
    ignoreGeometry, ignoreMode, ignoreDone, ignoreScale, outputName, ignoreDescription
};
const zwlr_output_power_v1_listener DisplayStateWatch::Private::powerListener = { powerMode,
                                                                                  powerFailed };

void DisplayStateWatch::Private::connectToCompositor()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    display = wl_display_connect(nullptr);
    if (!display)
        return;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    wl_display_flush(display);
    readable.reset(new QSocketNotifier(wl_display_get_fd(display), QSocketNotifier::Read));
    QObject::connect(readable.get(), &QSocketNotifier::activated, [this] { dispatch(); });
}

// Reads what came and handles it, without ever blocking: the notifier may
// report the socket readable after an earlier read took what was there. A
// connection the compositor closed is let go, each output as last reported.
void DisplayStateWatch::Private::dispatch()
{
    while (wl_display_prepare_read(display) != 0)
        wl_display_dispatch_pending(display);
    pollfd readable = { wl_display_get_fd(display), POLLIN, 0 };
    if (poll(&readable, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0) {
            this->readable->setEnabled(false);
            return;
        }
    } else {
        wl_display_cancel_read(display);
    }
    wl_display_dispatch_pending(display);
    wl_display_flush(display);
}

void DisplayStateWatch::Private::global(void *data, wl_registry *registry, uint32_t name,
                                        const char *interface, uint32_t version)
{
    auto *self = static_cast<Private *>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 4) {
        // Version 4 names the output as Qt names its screen.
        self->outputs.push_back(Output());
        Output &output = self->outputs.back();
        output.owner = self;
        output.global = name;
        output.output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 4));
        wl_output_add_listener(output.output, &outputListener, &output);
        self->watchPower(&output);
    } else if (std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0) {
        self->manager = static_cast<zwlr_output_power_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_output_power_manager_v1_interface, 1));
        for (Output &output : self->outputs)
            self->watchPower(&output);
    }
}

void DisplayStateWatch::Private::watchPower(Output *output)
{
    if (!manager || output->power)
        return;
    output->power = zwlr_output_power_manager_v1_get_output_power(manager, output->output);
    zwlr_output_power_v1_add_listener(output->power, &powerListener, output);
}

void DisplayStateWatch::Private::globalRemove(void *data, wl_registry *, uint32_t name)
{
    auto *self = static_cast<Private *>(data);
    for (auto it = self->outputs.begin(); it != self->outputs.end(); ++it) {
        if (it->global != name)
            continue;
        if (it->power)
            zwlr_output_power_v1_destroy(it->power);
        wl_output_release(it->output);
        self->outputs.erase(it);
        return;
    }
}

void DisplayStateWatch::Private::outputName(void *data, wl_output *, const char *name)
{
    auto *output = static_cast<Output *>(data);
    output->name = QString::fromUtf8(name);
    output->owner->report(*output);
}

void DisplayStateWatch::Private::powerMode(void *data, zwlr_output_power_v1 *, uint32_t mode)
{
    auto *output = static_cast<Output *>(data);
    const bool on = mode != ZWLR_OUTPUT_POWER_V1_MODE_OFF;
    if (on == output->on)
        return;
    output->on = on;
    output->owner->report(*output);
}

// The output is gone or cannot be managed: Qt's screens tell the rest.
void DisplayStateWatch::Private::powerFailed(void *data, zwlr_output_power_v1 *power)
{
    auto *output = static_cast<Output *>(data);
    zwlr_output_power_v1_destroy(power);
    output->power = nullptr;
}

void DisplayStateWatch::Private::report(const Output &output) const
{
    if (!output.name.isEmpty())
        onChange(output.name, output.on);
}

DisplayStateWatch::Private::~Private()
{
    if (!display)
        return;
    readable.reset();
    for (Output &output : outputs) {
        if (output.power)
            zwlr_output_power_v1_destroy(output.power);
        wl_output_release(output.output);
    }
    if (manager)
        zwlr_output_power_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

DisplayStateWatch::DisplayStateWatch(std::function<void(const QString &, bool)> onChange)
    : d(new Private)
{
    d->onChange = std::move(onChange);
    d->connectToCompositor();
}

DisplayStateWatch::~DisplayStateWatch() = default;

// The compositor reports every output, whichever windows are on it.
void DisplayStateWatch::watch(QWidget *)
{
}

bool DisplayStateWatch::isOn(const QString &output) const
{
    for (const Private::Output &known : d->outputs) {
        if (known.name == output)
            return known.on;
    }
    return true;
}

// A full-screen window is above every other on X11 and Wayland desktops.
void keepAboveOtherWindows(QWidget *)
{
}

} // namespace displaypower
