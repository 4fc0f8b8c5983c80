#include "platform/hostwatch.h"

#include "platform/qtcompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

struct HostWatch::Private : QAbstractNativeEventFilter
{
    bool nativeEventFilter(const QByteArray &eventType, void *message,
                           qtcompat::NativeEventResult *) override
    {
        if (eventType != "xcb_generic_event_t" || done)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window == host)
                reportGone();
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == host)
                resized();
            break;
        default:
            break;
        }
        return false;   // Qt sees every event as before
    }

    void reportGone()
    {
        done = true;
        gone();
    }

    xcb_window_t host = 0;
    std::function<void()> gone;
    std::function<void()> resized;
    bool done = false;
    QObject lifetime;   // ends a pending report with the watch
};

HostWatch::HostWatch(hostwindow::Handle host, std::function<void()> gone, std::function<void()> resized)
    : d(new Private)
{
    d->gone = std::move(gone);
    d->resized = std::move(resized);
    xcb_connection_t *c = qtcompat::x11Connection();
    bool watching = false;
    if (c && !xcb_connection_has_error(c) && host != 0 && host <= UINT32_MAX) {
        d->host = xcb_window_t(host);
        // Each client has its own event mask on a window, so selecting the
        // host's structure events takes nothing from the host's owner. The
        // check waits for the server: a host gone already fails here, and
        // its error is freed instead of reaching Qt's error handler.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t *error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, d->host, XCB_CW_EVENT_MASK, &mask));
        watching = error == nullptr;
        std::free(error);
    }
    if (watching) {
        QCoreApplication::instance()->installNativeEventFilter(d.get());
    } else {
        Private *p = d.get();
        QTimer::singleShot(0, &p->lifetime, [p] { p->reportGone(); });
    }
}

HostWatch::~HostWatch()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(d.get());
}
