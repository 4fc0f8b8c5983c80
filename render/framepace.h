#ifndef FRAMEPACE_H
#define FRAMEPACE_H

#include <QObject>

// How often the render widgets draw, for the whole process: every 25 ms, or
// every 50 ms on battery power, where half the frames spare the battery at
// the cost of some smoothness. The one place that holds the frame interval;
// every render widget's FrameClock and AdaptiveScale follow it.
class FramePace : public QObject
{
    Q_OBJECT

public:
    static constexpr int mainsIntervalMs = 25;
    static constexpr int batteryIntervalMs = 50;

    // The interval for a power source: on battery or not (mains, or unknown).
    static constexpr int intervalFor(bool onBattery)
    {
        return onBattery ? batteryIntervalMs : mainsIntervalMs;
    }

    // The process's pace, made on first use on the GUI thread.
    static FramePace *instance();

    int intervalMs() const { return intervalFor(battery); }
    bool onBattery() const { return battery; }
    void setOnBattery(bool onBattery);

signals:
    void intervalChanged(int intervalMs);

private:
    FramePace() = default;

    bool battery = false;
};

#endif // FRAMEPACE_H
