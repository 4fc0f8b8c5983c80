/*
 * Starts a D-Bus daemon on a socket in a folder of its own and, on that bus, a python-dbusmock
 * process that plays UPower, so tests can switch the battery state. The bus has to be up before
 * the mock is built, because the mock is given its address and is watched through its connection.
 * Neither constructor throws: a bus that did not start has an empty address, and a mock that did
 * not start keeps its output as the failure text.
 */
#include "systembus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

namespace {

const QString upowerService = QStringLiteral("org.freedesktop.UPower");

// Anyone may own any name and talk to anyone; no service is started on demand.
const char configuration[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";

// Does nothing for a process that has already ended, so the destructor can follow stop().
// Otherwise it may block for up to 15 seconds: 10 after the polite request, 5 after the kill.
void end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

PrivateSystemBus::PrivateSystemBus()
{
    const QString configPath = folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QString::fromLatin1(configuration).arg(folder.filePath(QStringLiteral("socket"))).toUtf8());
    config.close();

    // Its complaints (as root, that it may not raise its file limit) are no one's concern here.
    daemon.setStandardErrorFile(QProcess::nullDevice());
    // Without forking, the daemon stays the process that QProcess started, so its pid and end()
    // apply to the bus itself.
    daemon.start(QStringLiteral(BLOBMERE_DBUS_DAEMON),
                 { QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1") });
    // The address, on one line, once it listens.
    QDeadlineTimer deadline(20000);
    // A read may bring only part of the line, so the loop tests for a whole one each time.
    while (!daemon.canReadLine() && daemon.state() != QProcess::NotRunning && !deadline.hasExpired())
        daemon.waitForReadyRead(int(deadline.remainingTime()));
    if (!daemon.canReadLine())
        return;
    busAddress = QString::fromUtf8(daemon.readLine()).trimmed();
    // Qt keeps connections by name for the whole process; the daemon's pid keeps two live buses
    // apart, as in test-system-bus-4242 for pid 4242.
    connectionName = QStringLiteral("test-system-bus-%1").arg(daemon.processId());
    QDBusConnection::connectToBus(busAddress, connectionName);
}

PrivateSystemBus::~PrivateSystemBus()
{
    if (!connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
    end(daemon);
}

QDBusConnection PrivateSystemBus::connection() const
{
    return QDBusConnection(connectionName);
}

UPowerMock::UPowerMock(const PrivateSystemBus &bus, bool onBattery)
    : bus(bus)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    mock.setProcessEnvironment(environment);
    mock.setProcessChannelMode(QProcess::MergedChannels);
    mock.start(QStringLiteral(BLOBMERE_PYTHON),
               { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                 QStringLiteral("upower"), QStringLiteral("--parameters"),
                 onBattery ? QStringLiteral("{\"OnBattery\": true}") : QStringLiteral("{\"OnBattery\": false}") });
    // The wait also ends when the mock exits early, so the name is checked once more to tell
    // success from that.
    running = QTest::qWaitFor([this] { return isOnTheBus() || mock.state() == QProcess::NotRunning; }, 30000)
        && isOnTheBus();
    if (!running) {
        failure = QString::fromLocal8Bit(mock.readAll());
        if (failure.contains(QLatin1String("No module named dbusmock")))
            failure += QStringLiteral(" (python3-dbusmock: run tools/setup.sh)");
        end(mock);
    }
}

UPowerMock::~UPowerMock()
{
    end(mock);
}

bool UPowerMock::isOnTheBus() const
{
    const QDBusConnectionInterface *names = bus.connection().interface();
    return names && names->isServiceRegistered(upowerService).value();
}

bool UPowerMock::setOnBattery(bool onBattery)
{
    QDBusMessage set = QDBusMessage::createMethodCall(upowerService, QStringLiteral("/org/freedesktop/UPower"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Set"));
    // Set expects its value as a variant; a bare bool would give the call the wrong signature.
    set << upowerService << QStringLiteral("OnBattery") << QVariant::fromValue(QDBusVariant(onBattery));
    return bus.connection().call(set, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
}

bool UPowerMock::stop()
{
    end(mock);
    running = false;
    // The bus may release the name slightly after the process is gone.
    return QTest::qWaitFor([this] { return !isOnTheBus(); }, 10000);
}
