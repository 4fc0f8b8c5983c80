#include "platform/powersource.h"

namespace powersource {

void PowerSourceWatch::report(bool onBatteryNow)
{
    if (known && onBatteryNow == battery)
        return;
    known = true;
    battery = onBatteryNow;
    onChange(onBatteryNow);
}

} // namespace powersource
