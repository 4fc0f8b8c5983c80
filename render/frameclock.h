#ifndef FRAMECLOCK_H
#define FRAMECLOCK_H

#include <QBasicTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

// Decides when a render widget draws: a frame every interval of the
// process's FramePace while the widget can be seen, none while it cannot.
// It hears what changes that as it happens: the widget shown or hidden, its
// window exposed or not (hidden, minimised, on an output that is off or
// gone, a compositor that stops asking for frames), the system's word that
// no one can see it (setInSight), and the pace. Nothing is looked at on a
// tick. A widget without a window yet (grabbed, never shown) counts as seen.
class FrameClock : public QObject
{
    Q_OBJECT

public:
    // frameWanted is called on each tick, and at once when the widget comes
    // back into sight.
    FrameClock(QWidget *widget, std::function<void()> frameWanted);

    // Begins ticking, once the widget can draw (its context is made).
    void start();

    // What the system says and Qt cannot: the displays showing the widget
    // powered (show mode), the host's area it lives in shown (preview).
    void setInSight(bool inSight);

    bool isTicking() const { return timer.isActive(); }
    int intervalMs() const { return interval; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool canBeSeen() const;
    void followWindow();
    void reconsider();

    QWidget *widget;
    std::function<void()> frameWanted;
    QPointer<QWindow> window;
    QBasicTimer timer;
    int interval;
    bool started = false;
    bool inSight = true;
};

#endif // FRAMECLOCK_H
