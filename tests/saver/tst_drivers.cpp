#include "common/scenepixels.h"
#include "common/xprobe.h"
#include "common/xsession.h"
#include "saver/driverrun.h"

#include <QtTest>

namespace {

const QRgb hostColour = qRgb(0, 128, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);

// Mesa told to offer less than it has: what the generic Windows driver (and a
// virtual machine or remote session without a vendor driver) gives, an older
// driver without framebuffer objects, and a compiler that rejects the scene.
// SHADERS stands for a folder of replacement shader sources, made below.
const QString extensionsOf11 = QStringLiteral(
    "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object "
    "-GL_ARB_vertex_shader -GL_ARB_fragment_shader");
const QString noFramebufferObjects = QStringLiteral(
    "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object -GL_EXT_framebuffer_object");

struct Driver
{
    const char *name;
    QStringList environment;
    const char *missing;   // what the saver says on standard error; null: draws
};

QList<Driver> drivers()
{
    return {
        { "full driver", {}, nullptr },
        { "OpenGL 1.1", { QStringLiteral("MESA_GL_VERSION_OVERRIDE=1.1"), extensionsOf11 },
          "OpenGL 1.1, the scene needs 2.0" },
        { "2.1 without framebuffer objects",
          { QStringLiteral("MESA_GL_VERSION_OVERRIDE=2.1"), noFramebufferObjects },
          "no framebuffer objects in OpenGL 2.1" },
        { "scene shader does not compile", { QStringLiteral("MESA_SHADER_READ_PATH=SHADERS") },
          "the scene's shader program does not build" },
    };
}

bool saysCannotDraw(const QByteArray &errors, const char *missing)
{
    return errors.count(QByteArray("cannot draw the scene, ") + missing) == 1;
}

// Whether the run ends by itself within 20 s, with code 0 and no crash;
// otherwise says how it ended and what it wrote on standard error.
bool endsWithZero(SaverProcess &saver)
{
    if (!saver.waitForExit(20000)) {
        qWarning("still running");
        return false;
    }
    if (saver.crashed() || saver.exitCode() != 0) {
        qWarning("ended with %d%s; standard error:\n%s", saver.exitCode(), saver.crashed() ? ", crashed" : "",
                 saver.standardError().constData());
        return false;
    }
    return true;
}

// How many top-level windows of the saver's the display shows: as many as
// wanted once they are seen within timeoutMs, else the last count seen. Each
// look reads the windows once and that reading is what counts. Where a
// screen's render widget finds it cannot draw, its black cover is shown
// before the widget's window is hidden, so for a while that screen has two
// (a moment on Linux; two seconds under wine, which without a window manager
// waits that long for each full-screen window it hides to be withdrawn), and
// the count passes through the wanted one more than once (two render
// widgets, then a cover and a render widget, then two covers). QTRY_COMPARE
// reads its expression twice more after the read that met it and fails when
// either differs, the first with a message that takes the limit for the time
// waited ("30000 ms would have been sufficient", after a few seconds).
int saverWindowsSeen(XSession &x, int wanted, int timeoutMs)
{
    int seen = 0;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            seen = int(x.topLevelWindows(saverprocess::windowClass()).size());
            return seen == wanted;
        },
        timeoutMs));
    return seen;
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each driver shape in each mode, on Mesa's own driver told by its overrides
// to lack what a real one lacks: no crash, no white or uncovered screen, the
// mode's stand-in for a scene that cannot be drawn, its usual exit code, and
// one line on standard error naming what was missing. The same table runs
// the Linux build (tst_drivers) and the Windows build under wine
// (tst_winedrivers): see driverrun.h.
class TestDrivers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { saverprocess::tearDown(); }
    void showOnTwoScreens_data() { table(); }
    void showOnTwoScreens();
    void preview_data() { table(); }
    void preview();
    void configure_data() { table(); }
    void configure();

private:
    void table();
    QStringList environmentOf(QStringList environment) const;
    std::unique_ptr<SaverProcess> start(const QStringList &arguments, const QString &displayName,
                                     const QStringList &environment) const;

    QTemporaryDir shaders;   // MESA_SHADER_READ_PATH: the scene's source replaced
    QTemporaryDir dataHome;  // XDG_DATA_HOME of the Linux build, where its shader log goes
    QRect previewPlace;      // the live preview's place in the settings dialog
};

void TestDrivers::table()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("missing");
    for (const Driver &driver : drivers())
        QTest::newRow(driver.name) << driver.environment << QByteArray(driver.missing);
}

QStringList TestDrivers::environmentOf(QStringList environment) const
{
    environment.replaceInStrings(QStringLiteral("SHADERS"), shaders.path());
    return environment;
}

std::unique_ptr<SaverProcess> TestDrivers::start(const QStringList &arguments, const QString &displayName,
                                              const QStringList &environment) const
{
    return driverrun::start(arguments, displayName, environmentOf(environment), dataHome.path());
}

// Mesa reads a shader's source from MESA_SHADER_READ_PATH, under the name
// MESA_SHADER_DUMP_PATH gives it, in place of the one the program hands it:
// one run of the saver names the scene's fragment shader, and a source that
// does not compile takes its place, for a driver whose compiler rejects it.
void TestDrivers::initTestCase()
{
    qInfo("the saver: %s", qPrintable(saverprocess::saverName()));
    saverprocess::setUp();
    QVERIFY(shaders.isValid() && dataHome.isValid());
    QTemporaryDir dumped;
    QString sceneSource;
    {
        const std::unique_ptr<TestDisplay> screens = driverrun::display({ QSize(160, 120) });
        const std::unique_ptr<SaverProcess> saver = start({ QStringLiteral("/s") }, screens->name(),
                                                       { QStringLiteral("MESA_SHADER_DUMP_PATH=") + dumped.path() });
        QDeadlineTimer deadline(20000);
        while (sceneSource.isEmpty() && !deadline.hasExpired()) {
            QTest::qWait(100);
            for (const QString &name : QDir(dumped.path()).entryList({ QStringLiteral("FS_*.glsl") })) {
                if (fileText(dumped.filePath(name)).contains(QLatin1String("iTime")))
                    sceneSource = name;
            }
        }
    }
    QVERIFY2(!sceneSource.isEmpty(), "Mesa wrote no fragment shader of the scene's");
    QFile broken(shaders.filePath(sceneSource));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("void main() { gl_FragColor = undeclaredColour; }\n");
    broken.close();

    // The dialog laid out with OpenGL says where its live preview is.
    previewPlace = driverrun::settingsPreviewPlace();
    QVERIFY2(!previewPlace.isEmpty(), "the settings dialog's preview place is unknown");
}

void TestDrivers::showOnTwoScreens()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, missing);
    const std::unique_ptr<TestDisplay> display =
        driverrun::display({ QSize(320, 240), QSize(256, 192) });
    const QList<ScreenPlace> screens = display->screens();
    QCOMPARE(screens.size(), 2);
    XSession x(display->name());
    // A desktop on each screen, to be covered.
    QList<unsigned long> desktops;
    for (const ScreenPlace &screen : screens)
        desktops.append(x.createWindow(screen.rect, screen.xScreen, hostColour));

    const std::unique_ptr<SaverProcess> saver = start({ QStringLiteral("/s") }, display->name(), environment);
    QCOMPARE(saverWindowsSeen(x, int(screens.size()), 30000), int(screens.size()));
    for (const ScreenPlace &screen : screens) {
        const QByteArray where = "screen at " + QByteArray::number(screen.rect.x()) + " of X screen "
            + QByteArray::number(screen.xScreen);
        const auto pixels = [&] { return xprobe::grab(x, screen.xScreen, screen.rect); };
        if (missing.isEmpty()) {
            QString why;
            QTRY_VERIFY2_WITH_TIMEOUT(scenepixels::looksLikeScene(pixels(), hostColour, &why),
                                      qPrintable(where + ": " + why), 30000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(pixels(), black), 1.0, 30000);
            // Still black a moment later: nothing draws over the cover. The
            // moment is waited out in full: it is the time anything gets
            // to draw there.
            QTest::qWait(300);
            QVERIFY2(xprobe::shareOf(pixels(), black) == 1.0, where.constData());
        }
    }
    QVERIFY(saver->isRunning());
    x.moveMouse(0, screens.first().rect.x() + 10, 10);
    x.tapKey("a");
    QVERIFY(endsWithZero(*saver));
    const QByteArray errors = saver->standardError();
    if (!missing.isEmpty())
        QVERIFY2(saysCannotDraw(errors, missing), errors.constData());
    else
        QVERIFY2(!errors.contains("cannot draw"), errors.constData());
    // The compiler's own words are in the user's data folder.
    if (missing.contains("shader")) {
        const QString log = fileText(driverrun::shaderLogPath(dataHome.path()));
        QVERIFY2(log.contains(QLatin1String("undeclaredColour")), qPrintable(log));
    }
    for (unsigned long desktop : desktops)
        x.destroyWindow(desktop);
}

// The preview stays unseen in its host, which keeps its own colour, and the
// run ends with the host.
void TestDrivers::preview()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, missing);
    const std::unique_ptr<TestDisplay> display = driverrun::display({ QSize(640, 480) });
    XSession x(display->name());
    const std::unique_ptr<PreviewHost> host = driverrun::previewHost(x, display->name());
    QVERIFY2(!host->handle().isEmpty(), "no preview host");

    const std::unique_ptr<SaverProcess> saver = start({ QStringLiteral("/p"), host->handle() },
                                                   display->name(), environment);
    QTRY_VERIFY_WITH_TIMEOUT(host->holdsSaverWindow(), 30000);
    if (missing.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(host->saverPixels(), host->colour()), 30000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(saysCannotDraw(saver->standardError(), missing), 30000);
        // Half a second for anything of the saver's to show, should it.
        QTest::qWait(500);
        QCOMPARE(xprobe::shareOf(host->area(), host->colour()), 1.0);
        // Nothing of the saver's is seen: no scene, no white square.
        const QImage shown = host->saverPixels();
        QVERIFY(!scenepixels::looksLikeScene(shown, host->colour()));
        QVERIFY2(shown.isNull() || xprobe::shareOf(shown, white) < 0.2, "white where the preview is");
    }
    QVERIFY(saver->isRunning());
    host->destroy();
    QVERIFY(endsWithZero(*saver));
    const QByteArray errors = saver->standardError();
    QVERIFY2(missing.isEmpty() ? !errors.contains("cannot draw") : saysCannotDraw(errors, missing),
             errors.constData());
}

// The settings dialog, with the line in the live preview's place: neither the
// scene nor a black or white square there.
void TestDrivers::configure()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, missing);
    const std::unique_ptr<TestDisplay> display = driverrun::display({ QSize(1024, 768) });
    XSession x(display->name());

    const std::unique_ptr<SaverProcess> saver = start({ QStringLiteral("/c") }, display->name(), environment);
    XWindow settings;
    QDeadlineTimer deadline(30000);
    while (!settings.id && !deadline.hasExpired()) {
        for (const XWindow &window : x.topLevelWindows(saverprocess::windowClass())) {
            if (window.title == QLatin1String("Settings"))
                settings = window;
        }
        QTest::qWait(50);
    }
    QVERIFY2(settings.id, "no settings dialog");
    QVERIFY(x.ping(settings.id));
    const auto previewArea = [&] { return x.windowImage(settings.id).copy(previewPlace); };
    if (missing.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(previewArea()), 30000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(saysCannotDraw(saver->standardError(), missing), 30000);
        // The dialog drawn with its line in the preview's place.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QImage area = previewArea();
                return !scenepixels::looksLikeScene(area) && xprobe::shareOf(area, black) < 0.2
                    && xprobe::shareOf(area, white) < 0.2;
            },
            500));
        const QImage area = previewArea();
        QVERIFY(!scenepixels::looksLikeScene(area));
        QVERIFY2(xprobe::shareOf(area, black) < 0.2, "black where the preview was");
        QVERIFY2(xprobe::shareOf(area, white) < 0.2, "white where the preview was");
    }
    driverrun::pressEscapeIn(x, settings, display->name());
    QVERIFY(endsWithZero(*saver));
}

QTEST_MAIN(TestDrivers)
#include "tst_drivers.moc"
