#include "platform/powersource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <QDeadlineTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace powersource {

namespace {

const QString upowerService = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString upowerInterface = QStringLiteral("org.freedesktop.UPower");
const QString onBatteryProperty = QStringLiteral("OnBattery");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// How long the bus daemon may take to answer before the machine counts as
// on mains: a working daemon answers within milliseconds, even when busy.
const int busAnswerLimitMs = 1000;

// Where libdbus looks for the system bus.
QByteArray systemBusAddresses()
{
    const QByteArray addresses = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    return addresses.isEmpty() ? QByteArrayLiteral("unix:path=/var/run/dbus/system_bus_socket") : addresses;
}

// The socket a D-Bus address names: "unix:path=FILE" or "unix:abstract=NAME",
// its values escaped as %XX. False for other transports.
bool socketOf(const QByteArray &address, sockaddr_un *where, socklen_t *length)
{
    if (!address.startsWith("unix:"))
        return false;
    for (const QByteArray &pair : address.mid(5).split(',')) {
        const QByteArray key = pair.left(pair.indexOf('='));
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(key.size() + 1));
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || value.isEmpty() || value.size() + 1 > int(sizeof where->sun_path))
            continue;
        std::memset(where, 0, sizeof *where);
        where->sun_family = AF_UNIX;
        // An abstract name starts with a zero byte and is not ended by one.
        std::memcpy(where->sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
        *length = socklen_t(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) + value.size() + (abstract ? 0 : 1));
        return true;
    }
    return false;
}

// Whether a bus daemon answers at one of the addresses within limitMs.
// libdbus, under Qt's connection, waits 25 s at each step for a daemon that
// takes the connection and never answers, and every D-Bus connection of the
// process, Qt's accessibility bridge's included, waits in line behind it on
// Qt's one D-Bus thread. So the daemon is first asked, with a limit, for its
// ways of authenticating: the first line of the D-Bus protocol, which any
// daemon answers at once. Transports other than Unix sockets are left to
// libdbus.
bool busAnswers(const QByteArray &addresses, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    for (const QByteArray &address : addresses.split(';')) {
        if (address.isEmpty())
            continue;
        sockaddr_un where;
        socklen_t length = 0;
        if (!socketOf(address, &where, &length))
            return true;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        bool answered = false;
        // The zero byte that opens every connection, then AUTH without a
        // mechanism, which the daemon answers with REJECTED and its list.
        static const char question[] = "\0AUTH\r\n";
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&where), length) == 0
            && ::send(fd, question, sizeof question - 1, MSG_NOSIGNAL) == ssize_t(sizeof question - 1)) {
            pollfd readable = { fd, POLLIN, 0 };
            int ready = 0;
            do {
                ready = ::poll(&readable, 1, int(deadline.remainingTime()));
            } while (ready < 0 && errno == EINTR);
            char answer[64];
            answered = ready > 0 && ::recv(fd, answer, sizeof answer, 0) > 0;
        }
        ::close(fd);
        if (answered)
            return true;
        if (deadline.hasExpired())
            return false;
    }
    return false;
}

// Anything but a boolean true, an unexpected type included, is mains.
bool isTrue(const QVariant &value)
{
    return value.userType() == QMetaType::Bool && value.toBool();
}

// UPower on the system bus, once connected to it. Its answers come
// asynchronously: UPower, which the bus may first have to start, or which
// may hang, is never waited for; until it answers the machine counts as on
// mains.
class UPowerListener : public QObject
{
    Q_OBJECT

public:
    explicit UPowerListener(std::function<void(bool)> report)
        : report(std::move(report))
    {
    }

    void listen(const QDBusConnection &connection)
    {
        bus = connection;
        if (!bus.isConnected()) {
            report(false);
            return;
        }
        // The changes first, then the state now: a change in between is not lost.
        bus.connect(upowerService, upowerPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        // UPower started later, or again, is asked anew; gone, it knows nothing.
        auto *presence = new QDBusServiceWatcher(upowerService, bus,
                                                 QDBusServiceWatcher::WatchForRegistration
                                                     | QDBusServiceWatcher::WatchForUnregistration,
                                                 this);
        connect(presence, &QDBusServiceWatcher::serviceRegistered, this, [this] { ask(); });
        connect(presence, &QDBusServiceWatcher::serviceUnregistered, this, [this] { report(false); });
        ask();
    }

private slots:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        if (interface != upowerInterface)
            return;
        const auto value = changed.constFind(onBatteryProperty);
        if (value != changed.constEnd())
            report(isTrue(*value));
        else if (invalidated.contains(onBatteryProperty))
            ask();
    }

private:
    // An error (no UPower on the bus, no such property) is mains.
    void ask()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(upowerService, upowerPath, propertiesInterface,
                                                          QStringLiteral("Get"));
        get << upowerInterface << onBatteryProperty;
        auto *call = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *answered) {
            answered->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *answered;
            report(!reply.isError() && isTrue(reply.value().variant()));
        });
    }

    QDBusConnection bus = QDBusConnection(QString());
    std::function<void(bool)> report;
};

} // namespace

struct PowerSourceWatch::Private
{
    // Its calls and their answers go with it.
    std::unique_ptr<UPowerListener> listener;
};

PowerSourceWatch::PowerSourceWatch(std::function<void(bool onBattery)> onChange)
    : onChange(std::move(onChange))
    , d(new Private)
{
    d->listener.reset(new UPowerListener([this](bool onBattery) { report(onBattery); }));
    const bool answers = busAnswers(systemBusAddresses(), busAnswerLimitMs);
    d->listener->listen(answers ? QDBusConnection::systemBus() : QDBusConnection(QString()));
}

PowerSourceWatch::~PowerSourceWatch() = default;

} // namespace powersource

#include "powersource_linux.moc"
