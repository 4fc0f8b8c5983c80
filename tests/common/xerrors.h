#ifndef XERRORS_H
#define XERRORS_H

#include "platform/qtcompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <xcb/xcb.h>

// X errors that Qt reports from its own connection, for tests that must see
// none. Qt 6 tells of them only among the xcb platform's debug messages,
// which watch() turns on; the rest of those goes unprinted.
namespace xerrors {

inline QStringList &seen()
{
    static QStringList errors;
    return errors;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void note(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("XCB error")))
        seen().append(message);
    else if (type == QtDebugMsg && qstrcmp(context.category, "qt.qpa.xcb") == 0)
        return;
    previousHandler()(type, context, message);
}

inline void watch()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.xcb.debug=true"));
    previousHandler() = qInstallMessageHandler(note);
}

inline void stopWatching()
{
    qInstallMessageHandler(previousHandler());
}

// Sees the client message that waitForQt() sends itself.
class Marker : public QAbstractNativeEventFilter
{
public:
    explicit Marker(xcb_window_t window) : window(window) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qtcompat::NativeEventResult *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE
            || reinterpret_cast<const xcb_client_message_event_t *>(event)->window != window)
            return false;
        arrived = true;
        return true;
    }

    const xcb_window_t window;
    bool arrived = false;
};

// Waits, at most timeoutMs, until Qt has handled all that came in on its X
// connection in answer to the requests made on it so far, errors included:
// a client message sent after them to a window of that connection comes back
// behind them, in order. True once it has.
inline bool waitForQt(int timeoutMs)
{
    xcb_connection_t *c = qtcompat::x11Connection();
    if (!c)
        return false;   // not on X: there is nothing to wait for
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                      0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Work Qt has queued (deferred deletes among it) goes first, so that
    // its requests come before the marker.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Marker marker(window);
    QCoreApplication::instance()->installNativeEventFilter(&marker);
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = XCB_ATOM_INTEGER;
    // No event mask: the event goes to the client that made the window.
    xcb_send_event(c, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    const bool arrived = QTest::qWaitFor([&marker] { return marker.arrived; }, timeoutMs);
    QCoreApplication::instance()->removeNativeEventFilter(&marker);
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return arrived;
}

} // namespace xerrors

#endif // XERRORS_H
