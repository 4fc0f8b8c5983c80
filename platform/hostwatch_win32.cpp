#include "platform/hostwatch.h"

#include "render/framepace.h"

#include <QTimer>

#include <windows.h>

namespace {

// While the host can be seen it is looked at as often as the scene is drawn:
// every frame interval of the process's FramePace, on battery too. Out of
// sight nothing is drawn, and the look alone would keep the process waking
// forty times a second (under wine each wake costs about half a millisecond,
// the calls themselves next to nothing): a look every quarter of a second
// still has the scene moving again soon after the host is back.
const int outOfSightMs = 250;

int inSightMs()
{
    return FramePace::instance()->intervalMs();
}

// The preview area can be seen while the settings window it sits in is
// neither minimised nor hidden. Windows sends nothing to the saver's window
// when that happens in another process, and Qt goes on taking it for
// exposed, so the host is asked. IsWindowVisible is false when the area or
// any window it sits in, the top-level included, is hidden; a minimised
// top-level keeps its visible style, so IsIconic tells that.
bool hostInSight(HWND host)
{
    const HWND top = GetAncestor(host, GA_ROOT);
    return top && !IsIconic(top) && IsWindowVisible(host);
}

} // namespace

struct HostWatch::Private
{
    QTimer poll;
    bool inSight = true;
};

// The Windows host never resizes its preview area, so resized is not called.
HostWatch::HostWatch(hostwindow::Handle host, std::function<void()> gone, std::function<void()>,
                     std::function<void(bool)> shown)
    : d(new Private)
{
    Private *p = d.get();
    QObject::connect(&p->poll, &QTimer::timeout, &p->poll, [p, host, gone, shown] {
        if (!hostwindow::isWindow(host)) {
            p->poll.stop();
            gone();
            return;
        }
        const bool inSight = hostInSight(reinterpret_cast<HWND>(host));
        if (inSight == p->inSight)
            return;
        p->inSight = inSight;
        p->poll.setInterval(inSight ? inSightMs() : outOfSightMs);
        if (shown)
            shown(inSight);
    });
    QObject::connect(FramePace::instance(), &FramePace::intervalChanged, &p->poll, [p](int ms) {
        if (p->inSight && p->poll.isActive())
            p->poll.setInterval(ms);
    });
    p->poll.start(hostwindow::isWindow(host) ? inSightMs() : 0);
}

HostWatch::~HostWatch() = default;
