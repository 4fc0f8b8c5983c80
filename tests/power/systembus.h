#ifndef SYSTEMBUS_H
#define SYSTEMBUS_H

#include "common/childprocess.h"

#include <QDBusConnection>
#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>

// A D-Bus daemon of the test's own, in the system bus's part: a program
// given its address in DBUS_SYSTEM_BUS_ADDRESS takes it for the system bus.
// It starts no services of its own; the daemon ends with the object, by its
// process id.
class PrivateSystemBus
{
public:
    PrivateSystemBus();
    ~PrivateSystemBus();

    bool isRunning() const { return !busAddress.isEmpty(); }
    QString address() const { return busAddress; }
    // The test's own connection to it.
    QDBusConnection connection() const;

private:
    QTemporaryDir folder;
    ChildProcess daemon;
    QString busAddress;
    QString connectionName;
};

// UPower on a private system bus, played by python3-dbusmock's upower
// template; ended, by its process id, with the object or by stop().
class UPowerMock
{
public:
    UPowerMock(const PrivateSystemBus &bus, bool onBattery);
    ~UPowerMock();

    // Whether it owns UPower's name on the bus; what it said otherwise.
    bool isRunning() const { return running; }
    QString errors() const { return failure; }

    // Sets OnBattery as UPower does when the power source changes, with its
    // PropertiesChanged signal; false when the call fails.
    bool setOnBattery(bool onBattery);
    // Ends it and waits until its name has left the bus.
    bool stop();

private:
    bool isOnTheBus() const;

    const PrivateSystemBus &bus;
    ChildProcess mock;
    bool running = false;
    QString failure;
};

#endif // SYSTEMBUS_H
