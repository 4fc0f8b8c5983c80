#include "driverrun.h"

#include "common/saverrun.h"
#include "common/xsession.h"

namespace {

class LinuxDriverRun : public DriverRun
{
public:
    LinuxDriverRun(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(arguments, displayName, environment)
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    bool crashed() const override { return saver.crashed(); }
    int exitCode() const override { return saver.exitCode(); }
    QByteArray standardError() override { return saver.standardError(); }

private:
    SaverRun saver;
};

const QList<QSize> screenSizes{ QSize(320, 240), QSize(256, 192) };

class XvfbScreens : public TwoScreens
{
public:
    XvfbScreens() : server(screenSizes) {}
    QString name() const override { return server.name(); }
    QList<ScreenPlace> screens() const override
    {
        return { { 0, QRect(QPoint(0, 0), screenSizes.at(0)) }, { 1, QRect(QPoint(0, 0), screenSizes.at(1)) } };
    }

private:
    VirtualDisplay server;
};

} // namespace

namespace driverrun {

QString saverName() { return QStringLiteral("Linux"); }
QString windowClass() { return QStringLiteral("Blobmere"); }
bool runsEveryMode() { return true; }
void setUp() {}
void tearDown() {}

std::unique_ptr<TwoScreens> twoScreens()
{
    return std::unique_ptr<TwoScreens>(new XvfbScreens);
}

std::unique_ptr<DriverRun> start(const QStringList &arguments, const QString &displayName,
                                 const QStringList &environment, const QString &dataHome)
{
    return std::unique_ptr<DriverRun>(new LinuxDriverRun(
        arguments, displayName, QStringList(environment) << QStringLiteral("XDG_DATA_HOME=") + dataHome));
}

QString shaderLogPath(const QString &dataHome)
{
    return dataHome + QStringLiteral("/Blobmere/Blobmere.log");
}

} // namespace driverrun
