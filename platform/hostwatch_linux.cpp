#include "platform/hostwatch.h"

#include "platform/qtcompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSet>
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
            if (reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == host && resized)
                resized();
            break;
        case XCB_MAP_NOTIFY:
            if (watched.contains(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window))
                checkSight();
            break;
        case XCB_UNMAP_NOTIFY:
            if (watched.contains(reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window))
                checkSight();
            break;
        case XCB_REPARENT_NOTIFY:
            // A window manager framing the host's top-level puts a new window
            // above the host: it is watched too.
            if (watched.contains(reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window)) {
                watchAncestors();
                checkSight();
            }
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

    // Adds the structure events of window to the event mask that this
    // connection, Qt's, has on it: each client has a mask of its own on a
    // window, so the owners' are untouched, but Qt's own must be kept (on the
    // root, with --root, it hears property changes there: Xft.dpi, the work
    // area). A window gone already fails here, and the error is freed instead
    // of reaching Qt's error handler. Returns that error.
    xcb_generic_error_t *selectStructureEvents(xcb_window_t window)
    {
        xcb_generic_error_t *error = nullptr;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error);
        if (!attributes)
            return error;
        const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::free(attributes);
        return xcb_request_check(c, xcb_change_window_attributes_checked(c, window, XCB_CW_EVENT_MASK, &mask));
    }

    // Selects the structure events of the host and of every window above it
    // up to the root: the host is in sight only while all of them are mapped.
    // Returns false when the host is gone.
    bool watchAncestors()
    {
        xcb_window_t window = host;
        while (window != XCB_NONE) {
            xcb_generic_error_t *error = nullptr;
            if (!watched.contains(window)) {
                error = selectStructureEvents(window);
                if (!error)
                    watched.insert(window);
            }
            xcb_query_tree_reply_t *tree = error ? nullptr
                : xcb_query_tree_reply(c, xcb_query_tree(c, window), &error);
            std::free(error);
            if (!tree)
                return window != host;
            window = tree->parent == tree->root ? xcb_window_t(XCB_NONE) : tree->parent;
            std::free(tree);
        }
        return true;
    }

    // The X server's own answer: viewable means the host and every window
    // above it are mapped. Told only when it changes.
    void checkSight()
    {
        if (!shown)
            return;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, host), nullptr);
        if (!attributes)
            return;   // gone: its DestroyNotify follows
        const bool viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable != inSight) {
            inSight = viewable;
            shown(viewable);
        }
    }

    xcb_connection_t *c = nullptr;
    xcb_window_t host = 0;
    QSet<xcb_window_t> watched;
    bool inSight = true;
    std::function<void(bool)> shown;
    std::function<void()> gone;
    std::function<void()> resized;
    bool done = false;
    QObject lifetime;   // ends a pending report with the watch
};

HostWatch::HostWatch(hostwindow::Handle host, std::function<void()> gone, std::function<void()> resized,
                     std::function<void(bool)> shown)
    : d(new Private)
{
    d->gone = std::move(gone);
    d->resized = std::move(resized);
    d->shown = std::move(shown);
    d->c = qtcompat::x11Connection();
    bool watching = false;
    if (d->c && !xcb_connection_has_error(d->c) && host != 0 && host <= UINT32_MAX) {
        d->host = xcb_window_t(host);
        watching = d->watchAncestors();
    }
    if (watching) {
        QCoreApplication::instance()->installNativeEventFilter(d.get());
        Private *p = d.get();
        // A host hidden already is out of sight from the start.
        QTimer::singleShot(0, &p->lifetime, [p] { p->checkSight(); });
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
