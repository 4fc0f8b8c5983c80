#include "platform/hostwatch.h"
#include "platform/hostwindow.h"
#include "platform/qtcompat.h"

#include <QApplication>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The event mask that Qt's own connection has on window.
uint32_t qtEventMask(xcb_window_t window)
{
    xcb_connection_t *c = qtcompat::x11Connection();
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes)
        return 0;
    const uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    return mask;
}

} // namespace

// The host watch shares Qt's connection to the X server, and so Qt's event
// mask on each window it watches: it may add to that mask, never take from it.
class TestHostWatch : public QObject
{
    Q_OBJECT

private slots:
    void keepsQtsOwnEvents_data()
    {
        QTest::addColumn<bool>("root");
        QTest::newRow("the root window (--root)") << true;
        QTest::newRow("a window of Qt's own") << false;
    }

    void keepsQtsOwnEvents()
    {
        QFETCH(bool, root);
        QWidget own;
        own.resize(40, 30);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        const auto window = xcb_window_t(root ? hostwindow::rootWindow() : own.winId());
        const uint32_t qtsOwn = qtEventMask(window);
        QVERIFY2(qtsOwn != 0, "Qt selects no events there");

        bool gone = false;
        HostWatch watch(window, [&gone] { gone = true; }, {}, [](bool) {});
        const uint32_t watched = qtEventMask(window);
        QVERIFY2((watched & qtsOwn) == qtsOwn,
                 qPrintable(QStringLiteral("Qt's mask 0x%1 became 0x%2")
                                .arg(qtsOwn, 0, 16).arg(watched, 0, 16)));
        QVERIFY(watched & XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        QCoreApplication::processEvents();
        QVERIFY(!gone);
    }
};

QTEST_MAIN(TestHostWatch)
#include "tst_hostwatch.moc"
