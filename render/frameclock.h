#ifndef FRAMECLOCK_H
#define FRAMECLOCK_H

#include "render/adaptivescale.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class QWidget;
class QWindow;

// A render widget's frame timing, apart from its drawing: when it draws (a
// frame every interval of the process's FramePace while the widget can be
// seen, none while it cannot), how long its frames take, and so the size
// its scene is drawn at (AdaptiveScale, held to the same interval). It hears
// what changes whether the widget can be seen as it happens: the widget
// shown or hidden, its window exposed or not (hidden, minimised, on an
// output that is off or gone, a compositor that stops asking for frames),
// the system's word that no one can see it (setInSight), and the pace.
// Nothing is looked at on a tick. A widget without a window yet (grabbed,
// never shown) counts as seen.
class FrameClock : public QObject
{
    Q_OBJECT

public:
    // frameWanted is called on each tick, and at once when the widget comes
    // back into sight. The scale is pinned to full resolution where the
    // environment asks (AdaptiveScale::pinnedByEnvironment).
    FrameClock(QWidget *widget, std::function<void()> frameWanted);

    // Begins ticking, once the widget can draw (its context is made).
    void start();

    // What the system says and Qt cannot: the displays showing the widget
    // powered (show mode), the host's area it lives in shown (preview).
    void setInSight(bool inSight);

    bool isTicking() const { return timer.isActive(); }
    int intervalMs() const;

    // A frame's time is the wall time from the tick that asked for it (or
    // from its paint, when nothing asked) to its presentation: what the
    // frame cost, including whatever else the thread did first, such as the
    // other screens' frames. On a software renderer such as llvmpipe a paint
    // only queues the drawing; the pixels are computed when the frame is
    // composed and swapped, which this span includes. No glFinish is added.
    void paintStarting();
    // After the window's buffer swap.
    void framePresented();

    // Before the first frame, on a renderer whose cost is known: the scale
    // that a frame of full pixels at that cost is expected to keep up at
    // (AdaptiveScale::startFor), so that the first frame is not drawn at a
    // size that takes seconds.
    void expectFrameCost(double fullFrameMs);

    // The size to draw the scene at for a surface of full pixels.
    QSize sceneSize(const QSize &full) const { return scale.sceneSize(full); }
    const AdaptiveScale &adaptiveScale() const { return scale; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    bool canBeSeen() const;
    void followWindow();
    void reconsider();
    void tick();

    QWidget *widget;
    std::function<void()> frameWanted;
    QPointer<QWindow> window;
    QBasicTimer timer;
    bool started = false;
    bool inSight = true;

    AdaptiveScale scale;
    QElapsedTimer clock;
    qint64 wantedNs = -1;
    qint64 frameStartNs = -1;
};

#endif // FRAMECLOCK_H
