#include "platform/hostwatch.h"

#include <QTimer>

struct HostWatch::Private
{
    QTimer poll;
};

// The Windows host never resizes its preview area, so resized is not called;
// nor is shown.
HostWatch::HostWatch(hostwindow::Handle host, std::function<void()> gone, std::function<void()>,
                     std::function<void(bool)>)
    : d(new Private)
{
    QTimer *poll = &d->poll;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, host, gone] {
        if (!hostwindow::isWindow(host)) {
            poll->stop();
            gone();
        }
    });
    poll->start(hostwindow::isWindow(host) ? 25 : 0);
}

HostWatch::~HostWatch() = default;
