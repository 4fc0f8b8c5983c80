#include "saver/driverrun.h"
#include "common/builtpath.h"

#include "winetest.h"

#include "common/scenepixels.h"
#include "common/xprobe.h"
#include "common/xsession.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The monitors of the display the test runs on (tools/with-dummy-monitors.sh),
// as Qt sees them, left to right, all on its one X screen.
class DisplayMonitors : public TestDisplay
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

// The preview area of tests/win32/mingw/previewhost.exe, which starts no
// saver itself here: the test starts it with the area's handle, and reads
// its standard error and exit code as in the other modes.
class WineHost : public PreviewHost
{
public:
    WineHost(XSession &x, const QString &displayName)
        : x(x), host(builtPath(BLOBMERE_PREVIEWHOST), { QStringLiteral("--host-only") }, displayName)
    {
        const QStringList area = host.readLine(60000).split(QLatin1Char(' '));
        if (area.value(0) == QLatin1String("area"))
            rect = QRect(area.value(1).toInt(), area.value(2).toInt(), area.value(3).toInt(), area.value(4).toInt());
        const QStringList handleLine = host.readLine(10000).split(QLatin1Char(' '));
        if (handleLine.value(0) == QLatin1String("handle"))
            areaHandle = handleLine.value(1);
    }
    ~WineHost() override { destroy(); }
    QString handle() const override { return areaHandle; }
    QRgb colour() const override { return qRgb(128, 128, 128); }   // GRAY_BRUSH
    bool holdsSaverWindow() override
    {
        host.write("report\n");
        return host.readLine(10000).startsWith(QLatin1String("child "));
    }
    QImage area() override { return xprobe::grab(x, 0, rect); }
    // The scene where any window of the area's size shows it, else the
    // first such window that is seen.
    QImage saverPixels() override
    {
        QImage seen;
        for (unsigned long window : windowsOfSize(x, rect.size())) {
            const QImage pixels = x.windowImage(window);
            if (scenepixels::looksLikeScene(pixels, scenepixels::noBackground))
                return pixels;
            if (seen.isNull())
                seen = pixels;
        }
        return seen;
    }
    void destroy() override
    {
        if (!host.isRunning())
            return;
        host.write("destroy\n");
        host.readLine(10000);
        host.waitForExit(10000);
    }

private:
    XSession &x;
    WineRun host;
    QRect rect;
    QString areaHandle;
};

} // namespace

namespace driverrun {

std::unique_ptr<TestDisplay> display(const QList<QSize> &)
{
    return std::unique_ptr<TestDisplay>(new DisplayMonitors);
}

std::unique_ptr<PreviewHost> previewHost(XSession &x, const QString &displayName)
{
    return std::unique_ptr<PreviewHost>(new WineHost(x, displayName));
}

// As the Windows build lays the dialog out, from the dialog probe built with
// it: "settings W H OKX OKY ABOUTX ABOUTY X Y W H", the last four the
// preview's place.
QRect settingsPreviewPlace()
{
    WineRun probe(builtPath(BLOBMERE_DIALOGPROBE), {}, qEnvironmentVariable("DISPLAY"));
    QRect place;
    for (QStringList words = probe.readLine(60000).split(QLatin1Char(' ')); words.size() > 1;
         words = probe.readLine(60000).split(QLatin1Char(' '))) {
        if (words.first() == QLatin1String("settings"))
            place = QRect(words.value(7).toInt(), words.value(8).toInt(), words.value(9).toInt(), words.value(10).toInt());
    }
    probe.waitForExit(30000);
    return place;
}

void pressEscapeIn(XSession &, const XWindow &window, const QString &displayName)
{
    pressInWindow(window.title, QStringLiteral("Escape"), displayName);
}

// Wine's Direct3D is drawn with the same OpenGL, and Qt's Windows platform
// asks Direct3D 9 what graphics card there is before it makes a context: on
// Mesa told to offer OpenGL 1.1, wine's Direct3D calls a function that OpenGL
// lacks, through a null pointer, inside wine. Windows' own Direct3D needs no
// OpenGL, so wine is told to make its Direct3D without it, as on a machine
// whose display adapter offers Direct3D and only the generic OpenGL.
std::unique_ptr<SaverProcess> start(const QStringList &arguments, const QString &displayName,
                                    const QStringList &environment, const QString &dataHome)
{
    QFile::remove(shaderLogPath(dataHome));
    return startSaver(arguments, displayName, QStringList(environment) << QStringLiteral("WINE_D3D_CONFIG=renderer=no3d"));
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
