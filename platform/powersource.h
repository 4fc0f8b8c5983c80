#ifndef POWERSOURCE_H
#define POWERSOURCE_H

#include <functional>
#include <memory>

// Whether the machine runs on battery power, as the system says: on Linux
// UPower's OnBattery property on the system bus, on Windows the AC/DC power
// source notification. Where it cannot be known (no system bus, no UPower, an
// error) the machine counts as on mains.
namespace powersource {

class PowerSourceWatch
{
public:
    // onChange is called on the GUI thread with the first state once known,
    // which may be before the constructor returns, and again on each change.
    // It is never called after the watch is destroyed.
    explicit PowerSourceWatch(std::function<void(bool onBattery)> onChange);
    ~PowerSourceWatch();

    PowerSourceWatch(const PowerSourceWatch &) = delete;
    PowerSourceWatch &operator=(const PowerSourceWatch &) = delete;

    // As last reported; false until then.
    bool onBattery() const { return battery; }

private:
    // What the system says, from the platform's watch: passed on when it is
    // the first word or a change.
    void report(bool onBattery);

    std::function<void(bool)> onChange;
    bool known = false;
    bool battery = false;
    // The platform's watch, made and destroyed by the platform's file.
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace powersource

#endif // POWERSOURCE_H
