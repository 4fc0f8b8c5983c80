#include "render/frameclock.h"

#include "render/framepace.h"

#include <QEvent>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

FrameClock::FrameClock(QWidget *widget, std::function<void()> frameWanted)
    : QObject(widget)
    , widget(widget)
    , frameWanted(std::move(frameWanted))
    , scale(AdaptiveScale::pinnedByEnvironment(), FramePace::instance()->intervalMs())
{
    clock.start();
    widget->installEventFilter(this);
    connect(FramePace::instance(), &FramePace::intervalChanged, this, [this](int ms) {
        scale.setIntervalMs(ms);
        if (timer.isActive())
            timer.start(ms, Qt::CoarseTimer, this);
    });
}

int FrameClock::intervalMs() const
{
    return FramePace::instance()->intervalMs();
}

void FrameClock::start()
{
    started = true;
    followWindow();
    reconsider();
}

void FrameClock::setInSight(bool seen)
{
    inSight = seen;
    reconsider();
}

bool FrameClock::canBeSeen() const
{
    return inSight && (!window || (widget->isVisible() && window->isExposed()));
}

// Expose events reach the window Qt keeps for the top-level widget, not the
// widget itself; that window may be made, or made anew, after the widget,
// and the widget may move to another top-level. It is looked up again each
// time the widget is shown or changes parent.
void FrameClock::followWindow()
{
    QWindow *shown = widget->window()->windowHandle();
    if (shown == window)
        return;
    if (window)
        window->removeEventFilter(this);
    window = shown;
    if (shown)
        shown->installEventFilter(this);
}

void FrameClock::reconsider()
{
    const bool ticking = started && canBeSeen();
    if (ticking == timer.isActive())
        return;
    if (ticking) {
        timer.start(intervalMs(), Qt::CoarseTimer, this);
        tick();
    } else {
        timer.stop();
    }
}

void FrameClock::tick()
{
    wantedNs = clock.nsecsElapsed();
    frameWanted();
}

void FrameClock::paintStarting()
{
    frameStartNs = wantedNs >= 0 ? wantedNs : clock.nsecsElapsed();
    wantedNs = -1;
}

void FrameClock::framePresented()
{
    if (frameStartNs < 0)
        return;
    scale.addFrame(double(clock.nsecsElapsed() - frameStartNs) / 1e6);
    frameStartNs = -1;
}

void FrameClock::expectFrameCost(double fullFrameMs)
{
    scale.startFor(fullFrameMs);
}

bool FrameClock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
            followWindow();
            reconsider();
            break;
        case QEvent::Hide:
            reconsider();
            break;
        default:
            break;
        }
    } else if (watched == window && event->type() == QEvent::Expose) {
        // Qt marks the window exposed or not before it sends the event.
        reconsider();
    }
    return QObject::eventFilter(watched, event);
}

void FrameClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timer.timerId())
        tick();
}
