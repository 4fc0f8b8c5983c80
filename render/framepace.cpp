#include "render/framepace.h"

FramePace *FramePace::instance()
{
    static FramePace pace;
    return &pace;
}

void FramePace::setOnBattery(bool onBattery)
{
    if (onBattery == battery)
        return;
    battery = onBattery;
    emit intervalChanged(intervalMs());
}
