#include "saver/driverrun.h"

#include "winetest.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

class WineDriverRun : public DriverRun
{
public:
    WineDriverRun(const QStringList &arguments, const QString &displayName, const QStringList &environment)
        : saver(QStringLiteral(BLOBMERE_WINDOWS_SCR), arguments, displayName, environment)
    {
    }
    bool isRunning() const override { return saver.isRunning(); }
    bool waitForExit(int timeoutMs) override { return saver.waitForExit(timeoutMs); }
    // Wine reports a Windows program's crash as its exit code (and leaves it
    // to its debugger, which keeps it running).
    bool crashed() const override { return false; }
    int exitCode() const override { return saver.exitCode(); }
    QByteArray standardError() override { return saver.standardError(); }

private:
    WineRun saver;
};

// The monitors of the display the test runs on (tools/with-dummy-monitors.sh),
// as Qt sees them, left to right, all on its one X screen.
class DisplayMonitors : public TwoScreens
{
public:
    QString name() const override { return qEnvironmentVariable("DISPLAY"); }
    QList<ScreenPlace> screens() const override
    {
        QList<ScreenPlace> places;
        for (const QScreen *screen : QGuiApplication::screens())
            places.append({ 0, screen->geometry() });
        std::sort(places.begin(), places.end(),
                  [](const ScreenPlace &a, const ScreenPlace &b) { return a.rect.left() < b.rect.left(); });
        return places;
    }
};

} // namespace

namespace driverrun {

QString saverName() { return QStringLiteral("Windows under wine"); }
QString windowClass() { return QStringLiteral("blobmere.scr"); }
bool runsEveryMode() { return false; }
void setUp() { restartWineServer(); }
void tearDown() { restartWineServer(); }

std::unique_ptr<TwoScreens> twoScreens()
{
    return std::unique_ptr<TwoScreens>(new DisplayMonitors);
}

// Wine's Direct3D is drawn with the same OpenGL, and Qt's Windows platform
// asks Direct3D 9 what graphics card there is before it makes a context: on
// Mesa told to offer OpenGL 1.1, wine's Direct3D calls a function that OpenGL
// lacks, through a null pointer, inside wine. Windows' own Direct3D needs no
// OpenGL, so wine is told to make its Direct3D without it, as on a machine
// whose display adapter offers Direct3D and only the generic OpenGL.
std::unique_ptr<DriverRun> start(const QStringList &arguments, const QString &displayName,
                                 const QStringList &environment, const QString &dataHome)
{
    QFile::remove(shaderLogPath(dataHome));
    return std::unique_ptr<DriverRun>(new WineDriverRun(
        arguments, displayName, QStringList(environment) << QStringLiteral("WINE_D3D_CONFIG=renderer=no3d")));
}

// %LOCALAPPDATA% in the tests' wine prefix, which wine sets itself.
QString shaderLogPath(const QString &)
{
    const QDir users(qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c/users"));
    for (const QString &user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (user != QLatin1String("Public"))
            return users.filePath(user + QStringLiteral("/AppData/Local/Blobmere/Blobmere.log"));
    }
    return QString();
}

} // namespace driverrun
