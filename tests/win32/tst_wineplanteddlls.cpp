// Code planted beside the saver does not run. A .scr is often started from
// where it was downloaded, and Windows looks for each DLL a program needs
// beside the program, and in its working folder, before its own folder,
// unless the DLL is one of its KnownDLLs. Here, under wine told to prefer
// such DLLs as Windows does (WINEDLLOVERRIDES=NAME=n,b), a marker DLL
// (plantedmarker.dll, which leaves a file when it is loaded) lies under the
// name of every DLL the saver, Qt or the installer could look for, beside
// the program and in the working folder: none may be loaded in show,
// preview or configure mode, nor by the silent install and uninstall.
// loadbyname.exe, which loads DLLs by name the plain way, shows that the
// markers are taken where nothing keeps them out.

#include "common/builtpath.h"
#include "winetest.h"

#include "common/scenepixels.h"
#include "common/xsession.h"
#include "common/xprobe.h"

#include <QtTest>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString setup = builtPath(BLOBMERE_WINDOWS_SETUP);
const QString previewHost = builtPath(BLOBMERE_PREVIEWHOST);
const QString marker = builtPath(BLOBMERE_PLANTEDMARKER);
const QString loadByName = builtPath(BLOBMERE_LOADBYNAME);

// The saver's DLLs that are not KnownDLLs (which it delay-loads), the ones
// Qt loads by name, COMCTL32, which the installer imports, and what NSIS
// loads at its start.
const QStringList plantedNames = {
    "comctl32.dll", "dwmapi.dll", "netapi32.dll", "opengl32.dll", "opengl32sw.dll", "userenv.dll",
    "uxtheme.dll", "version.dll", "winmm.dll", "wtsapi32.dll", "apphelp.dll", "cryptbase.dll",
    "oleacc.dll", "propsys.dll", "profapi.dll", "ntmarta.dll", "shfolder.dll", "textshaping.dll",
};

QString prefixPath(const QString &path)
{
    return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c/") + path;
}

const QString installFolder = QStringLiteral("Program Files/Blobmere");

// WineRun's environment: the markers' names preferred native, as Windows
// takes a DLL it finds, besides the tests' own overrides; but for the names
// in except, which stay wine's builtin.
QStringList preferNative(const QStringList &except = {})
{
    QStringList names;
    for (const QString &name : plantedNames) {
        if (!except.contains(name))
            names.append(QFileInfo(name).completeBaseName());
    }
    return { QStringLiteral("WINEDLLOVERRIDES=") + qEnvironmentVariable("WINEDLLOVERRIDES")
             + QStringLiteral(";") + names.join(QLatin1Char(',')) + QStringLiteral("=n,b") };
}

bool plant(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : plantedNames) {
        if (!QFile::copy(marker, folder + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// The markers that were loaded from folder.
QStringList loadedFrom(const QString &folder)
{
    QStringList loaded;
    for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.loaded") }, QDir::Files))
        loaded.append(QDir(folder).absoluteFilePath(name));
    return loaded;
}

// A WineRun started in folder as its working folder: wine gives a program
// the folder it was started in.
class InFolder
{
public:
    explicit InFolder(const QString &folder)
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~InFolder() { QDir::setCurrent(previous); }

private:
    QString previous;
};

void waitForWineToSettle()
{
    QProcess::execute(qEnvironmentVariable("WINESERVER", QStringLiteral("wineserver")), { QStringLiteral("-w") });
}

} // namespace

class TestWinePlantedDlls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void plantedDllsDoNotRun_data();
    void plantedDllsDoNotRun();

private:
    void runShow(const QString &saver);
    void runPreview(const QString &saver);
    void runConfigure(const QString &saver);
    void installAndUninstall(const QString &installer);

    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QRect screen;
    QString download, work;
    QStringList loadedBesideUninstaller;
};

void TestWinePlantedDlls::initTestCase()
{
    for (const QString &file : { windowsSaver, setup, marker, loadByName, previewHost })
        QVERIFY2(QFileInfo::exists(file), qPrintable(file + " is missing: run tools/build-windows.sh"));
    screen = QRect(0, 0, 800, 600);
    server.reset(new VirtualDisplay({ screen.size() }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    restartWineServer();
}

void TestWinePlantedDlls::cleanupTestCase()
{
    restartWineServer();
}

// A download folder holding the program and the markers, and a working
// folder holding markers, both new.
void TestWinePlantedDlls::init()
{
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    download = QDir::current().absoluteFilePath(QStringLiteral("planted-%1/Downloads").arg(tag));
    work = QDir::current().absoluteFilePath(QStringLiteral("planted-%1/work").arg(tag));
    QDir(QFileInfo(download).path()).removeRecursively();
    QVERIFY(plant(download));
    QVERIFY(plant(work));
    loadedBesideUninstaller.clear();
}

void TestWinePlantedDlls::runShow(const QString &saver)
{
    WineRun run(saver, { QStringLiteral("/s") }, server->name(), preferNative());
    QVERIFY(waitForScene(*x, screen, QStringLiteral("planted-show.png")));
    x->tapKey("Escape");
    QVERIFY2(run.waitForExit(30000), "the saver still runs");
    QCOMPARE(run.exitCode(), 0);
}

void TestWinePlantedDlls::runPreview(const QString &saver)
{
    WineRun host(previewHost, { QDir::toNativeSeparators(saver) }, server->name(), preferNative());
    const QStringList area = host.readLine(60000).split(QLatin1Char(' '));
    QCOMPARE(area.value(0), QStringLiteral("area"));
    const QSize size(area.value(3).toInt(), area.value(4).toInt());
    // Wine shows no window of one process inside another's: the scene is
    // read from the preview's own drawable, a window of the area's size.
    bool drawn = false;
    QImage drawable;
    QString why;
    QElapsedTimer clock;
    for (clock.start(); !drawn && clock.elapsed() < 60000; QTest::qWait(500)) {
        for (unsigned long window : windowsOfSize(*x, size)) {
            drawable = x->windowImage(window);
            drawn = scenepixels::looksLikeScene(drawable, scenepixels::noBackground, &why);
            if (drawn)
                break;
        }
    }
    drawable.save(QDir::current().absoluteFilePath(QStringLiteral("planted-preview.png")));
    QVERIFY2(drawn, qPrintable(QStringLiteral("no scene in the preview: ") + why));
    host.write("destroy\n");
    const QStringList ended = host.readLine(30000).split(QLatin1Char(' '));
    QCOMPARE(ended.value(0), QStringLiteral("exit"));
    QCOMPARE(ended.value(1), QStringLiteral("0"));
    QVERIFY(host.waitForExit(30000));
}

void TestWinePlantedDlls::runConfigure(const QString &saver)
{
    WineRun run(saver, { QStringLiteral("/c") }, server->name(), preferNative());
    XWindow settings;
    QElapsedTimer clock;
    clock.start();
    while (settings.id == 0 && clock.elapsed() < 60000) {
        for (const XWindow &window : x->topLevelWindows(QStringLiteral("blobmere.scr"))) {
            if (window.title == QLatin1String("Settings"))
                settings = window;
        }
        if (settings.id == 0)
            QTest::qWait(100);
    }
    QVERIFY2(settings.id != 0, "no settings dialog");
    // The live preview, which fills the middle of the dialog, draws the
    // scene: OpenGL is loaded and running.
    const QRect middle(settings.geometry.center() - QPoint(60, 40), QSize(120, 80));
    QVERIFY(waitForScene(*x, middle, QStringLiteral("planted-configure.png")));
    QString why;
    QVERIFY2(pressInWindow(QStringLiteral("Settings"), QStringLiteral("Escape"), server->name(), &why),
             qPrintable(why));
    QVERIFY2(run.waitForExit(30000), "the saver still runs");
    QCOMPARE(run.exitCode(), 0);
}

// The silent install from the download folder, then the silent uninstall
// of the installed uninstaller with markers beside it too.
//
// Wine's own user32.dll imports VERSION.dll (Windows' does not), and NSIS's
// installer and uninstaller import user32 the ordinary way: under wine a
// VERSION.dll beside them is loaded as the process starts, before NSIS runs
// an instruction, which Windows, whose user32 and the rest of its KnownDLLs
// need no VERSION.dll, never does. VERSION.dll stays wine's own for these
// two; the saver, which delay-loads user32, is tried with every name.
const QStringList wineOnlyImports = { QStringLiteral("version.dll"), QStringLiteral("uxtheme.dll") };

void TestWinePlantedDlls::installAndUninstall(const QString &installer)
{
    {
        WineRun run(installer, { QStringLiteral("/S") }, server->name(), preferNative(wineOnlyImports));
        QVERIFY(run.waitForExit(120000));
        QCOMPARE(run.exitCode(), 0);
        waitForWineToSettle();
    }
    const QString installed = prefixPath(installFolder);
    QVERIFY(QFileInfo::exists(installed + QStringLiteral("/Uninstall.exe")));
    QVERIFY(plant(installed));
    WineRun run(installed + QStringLiteral("/Uninstall.exe"), { QStringLiteral("/S") }, server->name(),
                preferNative(wineOnlyImports));
    QVERIFY(run.waitForExit(120000));
    QCOMPARE(run.exitCode(), 0);
    waitForWineToSettle();
    // The uninstaller removes what it installed, and leaves the markers.
    loadedBesideUninstaller = loadedFrom(installed);
    QDir(installed).removeRecursively();
}

void TestWinePlantedDlls::plantedDllsDoNotRun_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<bool>("markersRun");
    QTest::newRow("loaded by name, nothing keeping them out") << "control" << true;
    QTest::newRow("show") << "show" << false;
    QTest::newRow("preview") << "preview" << false;
    QTest::newRow("configure") << "configure" << false;
    QTest::newRow("silent install and uninstall") << "installer" << false;
}

void TestWinePlantedDlls::plantedDllsDoNotRun()
{
    QFETCH(QString, run);
    QFETCH(bool, markersRun);
    const QString program = download + QLatin1Char('/')
        + QFileInfo(run == QLatin1String("control")       ? loadByName
                        : run == QLatin1String("installer") ? setup
                                                            : windowsSaver)
              .fileName();
    QVERIFY(QFile::copy(run == QLatin1String("control")       ? loadByName
                            : run == QLatin1String("installer") ? setup
                                                                : windowsSaver,
                        program));
    {
        const InFolder inWork(work);
        if (run == QLatin1String("control")) {
            WineRun loader(program, plantedNames.mid(0, 10), server->name(), preferNative());
            QVERIFY(loader.waitForExit(60000));
            QCOMPARE(loader.exitCode(), 0);
        } else if (run == QLatin1String("show")) {
            runShow(program);
        } else if (run == QLatin1String("preview")) {
            runPreview(program);
        } else if (run == QLatin1String("configure")) {
            runConfigure(program);
        } else {
            installAndUninstall(program);
        }
    }
    if (QTest::currentTestFailed())
        return;
    waitForWineToSettle();
    const QStringList loaded = loadedFrom(download) + loadedFrom(work) + loadedBesideUninstaller;
    if (markersRun) {
        // Beside the program, the first place a plain load looks.
        QVERIFY2(loaded.contains(download + QStringLiteral("/version.dll.loaded")), qPrintable(loaded.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(loaded.isEmpty(), qPrintable(QStringLiteral("loaded:\n") + loaded.join(QLatin1Char('\n'))));
    }
}

QTEST_GUILESS_MAIN(TestWinePlantedDlls)
#include "tst_wineplanteddlls.moc"
