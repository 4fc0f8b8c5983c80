// The Windows installer of tools/build-windows.sh, Blobmere-<version>-setup.exe,
// run silently under wine as an administrator's deployment runs it: installed
// over an earlier version (built here from the same script, with another
// version number and a saver that differs by a few bytes) while that one
// runs, what it puts where, the one "Apps & features" entry it leaves, the
// licences beside it, the installed saver running, and the silent
// uninstaller taking everything away again, a running saver and the user's
// screen saver setting included. Run by a user, its pages speak the user's
// Windows language.

#include "common/builtpath.h"
#include "winetest.h"
#include "wineregistry.h"

#include "common/xprobe.h"
#include "common/xsession.h"

#include <QtTest>

#include <algorithm>

namespace {

const QString windowsSaver = builtPath(BLOBMERE_WINDOWS_SCR);
const QString setup = builtPath(BLOBMERE_WINDOWS_SETUP);
const QString uninstallKey =
    QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Blobmere");

QString prefixPath(const QString &path)
{
    return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c/") + path;
}

const QString installedSaver = QStringLiteral("windows/system32/Blobmere.scr");
const QString installFolder = QStringLiteral("Program Files/Blobmere");
const QString uninstaller = installFolder + QStringLiteral("/Uninstall.exe");
const QString desktopKey = QStringLiteral("HKCU\\Control Panel\\Desktop");

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until every program of the prefix has ended: the NSIS uninstaller
// returns at once and goes on from a copy of itself.
void waitForWineToSettle()
{
    QProcess::execute(qEnvironmentVariable("WINESERVER", QStringLiteral("wineserver")),
                      { QStringLiteral("-w") });
}

// What windowtexts.exe read off the window titled title, once it came (run
// in the user's language, in which wine decodes the title it is given): the
// window's line first, then one per control, each "class<TAB>ltr or
// rtl<TAB>text". Empty, with why in *why, when no such window came.
QStringList windowTexts(const QString &title, const QString &displayName, const QString &locale, QString *why)
{
    WineRun probe(builtPath(BLOBMERE_WINDOWTEXTS), { title, QStringLiteral("60") }, displayName,
                  wineLanguage(locale));
    QStringList lines;
    for (QString line = probe.readLine(90000); !line.isEmpty(); line = probe.readLine(5000))
        lines.append(line);
    if (!probe.waitForExit(10000) || probe.exitCode() != 0) {
        *why = lines.join(QLatin1Char('\n'));
        return {};
    }
    return lines;
}

// The titles of the windows shown on the display, one a line: what was
// there instead of a page that did not come.
QString shownWindowTitles(const QString &displayName)
{
    return QString::fromUtf8(runXdotool(displayName,
                                        { QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("."),
                                          QStringLiteral("getwindowname"), QStringLiteral("%@") },
                                        10000));
}

// The version of the earlier installer: another number than the project's.
QString earlierVersion()
{
    QStringList parts = QStringLiteral(BLOBMERE_VERSION).split(QLatin1Char('.'));
    parts.last() = QString::number(parts.last().toInt() + 1);
    return parts.join(QLatin1Char('.'));
}

} // namespace

class TestWineInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentInstallReplacesARunningEarlierVersion();
    void silentInstallWritesTheUninstallEntry();
    void licencesAreInstalled_data();
    void licencesAreInstalled();
    void installedSaverRuns();
    void interactiveInstallShowsTheLicence_data();
    void interactiveInstallShowsTheLicence();
    void silentUninstallTakesEverythingAway_data();
    void silentUninstallTakesEverythingAway();

private:
    void removeLeftovers();
    void install(const QString &installer);

    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QRect screen;
    QTemporaryDir earlier;
    QString earlierSetup;
    QByteArray earlierSaver;
};

void TestWineInstaller::removeLeftovers()
{
    QFile::remove(prefixPath(installedSaver));
    QFile::remove(prefixPath(installedSaver + QStringLiteral(".old")));
    QDir(prefixPath(installFolder)).removeRecursively();
    reg({ QStringLiteral("delete"), desktopKey, QStringLiteral("/v"), QStringLiteral("SCRNSAVE.EXE"),
          QStringLiteral("/f") }, server->name());
    WineRun reg(QStringLiteral("reg"),
                { QStringLiteral("delete"), uninstallKey, QStringLiteral("/f"), QStringLiteral("/reg:64") },
                server->name());
    reg.waitForExit(30000);
    waitForWineToSettle();
}

void TestWineInstaller::initTestCase()
{
    QVERIFY2(QFileInfo::exists(setup), qPrintable(setup + " is missing: run tools/build-windows.sh"));
    QVERIFY(!qEnvironmentVariableIsEmpty("WINEPREFIX"));
    screen = QRect(0, 0, 640, 480);
    server.reset(new VirtualDisplay({ screen.size() }));
    QVERIFY(server->isRunning());
    x.reset(new XSession(server->name()));
    QVERIFY(x->isOpen());
    restartWineServer();
    // A run cut off half-way must not decide this one.
    removeLeftovers();
    QVERIFY(!QFileInfo::exists(prefixPath(installedSaver)));

    // The earlier version: the same script with another version number,
    // around the build's saver with bytes added at its end, which Windows
    // ignores. It is packed with zlib: how it is packed is of no matter
    // here, and the script's LZMA takes seven times as long.
    QVERIFY(earlier.isValid());
    earlierSaver = contents(windowsSaver) + QByteArray("an earlier Blobmere");
    QFile scr(earlier.filePath(QStringLiteral("Blobmere.scr")));
    QVERIFY(scr.open(QIODevice::WriteOnly) && scr.write(earlierSaver) == earlierSaver.size());
    scr.close();
    earlierSetup = earlier.filePath(QStringLiteral("Blobmere-%1-setup.exe").arg(earlierVersion()));
    ChildProcess makensis;
    makensis.setProcessChannelMode(QProcess::MergedChannels);
    makensis.start(QStringLiteral(BLOBMERE_MAKENSIS),
                   { QStringLiteral("-V2"), QStringLiteral("-NOCD"), QStringLiteral("-INPUTCHARSET"),
                     QStringLiteral("UTF8"), QStringLiteral("-XSetCompressor /FINAL zlib"),
                     QStringLiteral("-DVERSION=") + earlierVersion(),
                     QStringLiteral("-DSCR=") + scr.fileName(),
                     QStringLiteral("-DLICENCES=") + builtPath(BLOBMERE_WINDOWS_LICENCES),
                     QStringLiteral("-DOUTFILE=") + earlierSetup,
                     builtPath(BLOBMERE_INSTALLER_SCRIPT) });
    QVERIFY(makensis.waitForFinished(120000));
    QVERIFY2(makensis.exitCode() == 0, makensis.readAll().constData());
}

void TestWineInstaller::install(const QString &installer)
{
    WineRun run(installer, { QStringLiteral("/S") }, server->name());
    QVERIFY(run.waitForExit(120000));
    QCOMPARE(run.exitCode(), 0);
    waitForWineToSettle();
}

void TestWineInstaller::cleanupTestCase()
{
    if (server)
        removeLeftovers();
    restartWineServer();
}

// Over an earlier version whose saver runs: the running copy ends, the
// build's saver takes its place.
void TestWineInstaller::silentInstallReplacesARunningEarlierVersion()
{
    install(earlierSetup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(contents(prefixPath(installedSaver)) == earlierSaver, "the earlier version is not installed");
    QCOMPARE(blobmereEntries(server->name()), 1);

    WineRun saver(QStringLiteral("C:\\windows\\system32\\Blobmere.scr"), { QStringLiteral("/s") },
                  server->name());
    if (!waitForScene(*x, screen, QStringLiteral("wine-earlier-show.png"))) {
        QFAIL(qPrintable(QStringLiteral("the earlier saver drew no scene (%1); its standard error:\n%2")
                             .arg(saver.isRunning() ? QStringLiteral("running")
                                                    : QStringLiteral("ended with %1").arg(saver.exitCode()))
                             .arg(QString::fromLocal8Bit(saver.standardError()))));
    }
    install(setup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(saver.waitForExit(30000), "the earlier saver still runs");

    QVERIFY2(contents(prefixPath(installedSaver)) == contents(windowsSaver),
             "system32 holds another Blobmere.scr than the build's");
    // The 64-bit system folder, not the 32-bit one.
    QVERIFY(!QFileInfo::exists(prefixPath(QStringLiteral("windows/syswow64/Blobmere.scr"))));
    QVERIFY(QFileInfo(prefixPath(uninstaller)).isFile());
    // A silent install, an administrator's deployment, leaves the user's
    // screen saver setting alone: none, as the test began.
    const RegistryQuery desktop = queryKey(desktopKey, server->name(), QStringLiteral("64"));
    QCOMPARE(desktop.exitCode, 0);
    QVERIFY2(!desktop.values.contains(QStringLiteral("SCRNSAVE.EXE")), qPrintable(desktop.text));
}

void TestWineInstaller::silentInstallWritesTheUninstallEntry()
{
    const RegistryQuery entry = queryKey(uninstallKey, server->name(), QStringLiteral("64"));
    qInfo("%s", qPrintable(entry.text));
    QCOMPARE(entry.exitCode, 0);
    // What "Apps & features" shows and runs: the name, the publisher and this
    // version; an icon, a folder and an uninstaller that exist, the uninstaller
    // in that folder; and the same uninstaller, silent, for deployments.
    const auto value = [&entry](const char *name, const char *type = "REG_SZ") {
        const QPair<QString, QString> found = entry.values.value(QString::fromLatin1(name));
        return found.first == QLatin1String(type) ? found.second : QString();
    };
    // A Windows path on drive C, as wine finds it: each name in any case.
    const auto inPrefix = [](QString windowsPath) {
        windowsPath.remove(QLatin1Char('"'));
        if (!windowsPath.startsWith(QLatin1String("C:\\"), Qt::CaseInsensitive))
            return QString();
        QString path = prefixPath(QString());
        path.chop(1);   // the slash
        for (const QString &name : windowsPath.mid(3).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            const auto found = std::find_if(entries.cbegin(), entries.cend(), [&name](const QString &entry) {
                return entry.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (found == entries.cend())
                return QString();
            path += QLatin1Char('/') + *found;
        }
        return path;
    };
    QCOMPARE(value("DisplayName"), QStringLiteral("Blobmere"));
    QCOMPARE(value("DisplayVersion"), QStringLiteral(BLOBMERE_VERSION));
    QVERIFY(!value("Publisher").isEmpty());
    QString icon = value("DisplayIcon");
    QVERIFY2(icon.endsWith(QLatin1String(",0")), qPrintable(icon));
    icon.chop(2);
    QCOMPARE(contents(inPrefix(icon)), contents(windowsSaver));
    const QString folder = inPrefix(value("InstallLocation"));
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(value("InstallLocation")));
    const QString uninstallString = value("UninstallString");
    QVERIFY2(uninstallString.startsWith(QLatin1Char('"')), qPrintable(uninstallString));  // a path with a blank
    QCOMPARE(QFileInfo(inPrefix(uninstallString)).canonicalFilePath(),
             QFileInfo(folder + QStringLiteral("/Uninstall.exe")).canonicalFilePath());
    QCOMPARE(value("QuietUninstallString"), uninstallString + QStringLiteral(" /S"));
    // Nothing to modify or repair: the entry offers neither.
    QCOMPARE(value("NoModify", "REG_DWORD"), QStringLiteral("0x1"));
    QCOMPARE(value("NoRepair", "REG_DWORD"), QStringLiteral("0x1"));

    // Kilobytes: the saver and the install folder, each rounded down or up.
    QCOMPARE(entry.values.value("EstimatedSize").first, QStringLiteral("REG_DWORD"));
    bool isNumber = false;
    const qint64 kilobytes = entry.values.value("EstimatedSize").second.toLongLong(&isNumber, 16);
    QVERIFY(isNumber);
    qint64 bytes = QFileInfo(windowsSaver).size();
    QDirIterator files(prefixPath(installFolder), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    QVERIFY2(kilobytes >= bytes / 1024 - 1 && kilobytes <= bytes / 1024 + 2,
             qPrintable(QStringLiteral("%1 KB for %2 bytes").arg(kilobytes).arg(bytes)));

    // In the 64-bit view only, one entry: the earlier version's rewritten.
    QVERIFY(queryKey(uninstallKey, server->name(), QStringLiteral("32")).exitCode != 0);
    QCOMPARE(blobmereEntries(server->name()), 1);
}

// Beside the uninstaller, with Windows' line ends: Blobmere's licence, the
// shader's notice, the LGPL 3 and GPL 3 of the linked Qt, and the notices of
// the third-party code in that Qt.
void TestWineInstaller::licencesAreInstalled_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("saying");
    QTest::newRow("Blobmere") << "LICENSE.txt" << "Copyright (c) 2026 the Blobmere developers\r\n";
    QTest::newRow("shader") << "LICENSE-shader.txt" << "Copyright © 2013 Inigo Quilez\r\n";
    QTest::newRow("LGPL 3") << "LGPL-3.txt" << "GNU LESSER GENERAL PUBLIC LICENSE\r\n";
    QTest::newRow("GPL 3") << "GPL-3.txt" << "GNU GENERAL PUBLIC LICENSE\r\n";
    QTest::newRow("zlib") << "Qt/zlib-LICENSE.txt" << "Jean-loup Gailly";
    QTest::newRow("HarfBuzz") << "Qt/harfbuzz-ng-COPYING.txt" << "HarfBuzz";
    QTest::newRow("libpng") << "Qt/libpng-LICENSE.txt" << "PNG Reference Library";
    QTest::newRow("PCRE2") << "Qt/pcre2-LICENCE.txt" << "PCRE2";
}

void TestWineInstaller::licencesAreInstalled()
{
    QFETCH(QString, file);
    QFETCH(QString, saying);
    const QString text = QString::fromUtf8(contents(prefixPath(installFolder + QLatin1Char('/') + file)));
    QVERIFY2(text.contains(saying), qPrintable(file + " does not say " + saying));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))), "a line ends without CR");
}

// The installed copy, started as Windows starts a saver from system32.
void TestWineInstaller::installedSaverRuns()
{
    WineRun saver(QStringLiteral("C:\\windows\\system32\\Blobmere.scr"), { QStringLiteral("/s") },
                  server->name());
    QVERIFY(waitForScene(*x, screen, QStringLiteral("wine-installed-show.png")));
    x->tapKey("a");
    QVERIFY2(saver.waitForExit(30000), "the saver is still running");
    QCOMPARE(saver.exitCode(), 0);
}

// Not silent, over the installed copy, in the user's Windows language (NSIS's
// own texts from its language file, and Blobmere's summary as the first
// line above the licence), English where the installer has not the user's:
// Blobmere's licence on the first page (its default button, I Agree, takes
// Return), then the finished page's Close. The installer then opens the
// Screen Saver Settings with Blobmere selected, which the wine server's
// restart ends.
void TestWineInstaller::interactiveInstallShowsTheLicence_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("licencePage");    // the window's title
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("finishedPage");
    QTest::addColumn<bool>("rightToLeft");
    const QString english = QStringLiteral("Blobmere is a screen saver of soft spheres that melt into one another.");
    // C.UTF-8 is en-US to wine.
    QTest::newRow("English") << "C.UTF-8" << "Blobmere Setup: License Agreement" << english
                             << "Blobmere Setup: Completed" << false;
    QTest::newRow("German") << "de_DE.UTF-8" << "Installation von Blobmere: Lizenzabkommen"
                            << "Blobmere ist ein Bildschirmschoner mit weichen, verschmelzenden Kugeln."
                            << "Installation von Blobmere: Fertig" << false;
    // Egyptian Arabic, which NSIS has as Arabic (Saudi Arabia's); NSIS's
    // title runs the name into the page's with a right-to-left mark inside.
    QTest::newRow("Arabic") << "ar_EG.UTF-8"
                            << QStringLiteral("تنصيب Blobmereإتفاقية\u200F الترخيص :")
                            << QStringLiteral("Blobmere شاشة توقف تعرض كرات ناعمة يذوب بعضها في بعض.")
                            << QStringLiteral("تنصيب Blobmereإنتهى :") << true;
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << QStringLiteral("Blobmere セットアップ:使用許諾契約")
                              << QStringLiteral("Blobmere は、柔らかな球体が溶け合うスクリーン セーバーです。")
                              << QStringLiteral("Blobmere セットアップ:完了") << false;
    QTest::newRow("Finnish, which it lacks") << "fi_FI.UTF-8" << "Blobmere Setup: License Agreement" << english
                                             << "Blobmere Setup: Completed" << false;
}

void TestWineInstaller::interactiveInstallShowsTheLicence()
{
    QFETCH(QString, locale);
    QFETCH(QString, licencePage);
    QFETCH(QString, summary);
    QFETCH(QString, finishedPage);
    QFETCH(bool, rightToLeft);
    QVERIFY2(localeIsInstalled(locale), qPrintable(locale + " is not installed: run tools/setup.sh"));
    // No window of a row that failed half-way may answer for this one.
    restartWineServer();

    WineRun run(setup, {}, server->name(), wineLanguage(locale));
    QString why;
    const QStringList texts = windowTexts(licencePage, server->name(), locale, &why);
    xprobe::grab(*x, 0, screen)
        .save(QDir::current().absoluteFilePath(QStringLiteral("installer-%1.png").arg(QTest::currentDataTag())));
    QVERIFY2(!texts.isEmpty(), qPrintable(why));
    const QString direction = rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
    QCOMPARE(texts.first(), QStringLiteral("#32770\t%1\t%2").arg(direction, licencePage));
    // The summary, then NSIS's words, above the licence.
    const QString above = QStringLiteral("Static\t%1\t%2\\n").arg(direction, summary);
    QVERIFY2(std::any_of(texts.cbegin(), texts.cend(),
                         [&above](const QString &line) { return line.startsWith(above) && line.size() > above.size(); }),
             qPrintable(texts.join(QLatin1Char('\n'))));

    QVERIFY2(pressInWindow(licencePage, QStringLiteral("Return"), server->name(), &why),
             qPrintable(QStringLiteral("no licence page: ") + why));
    if (!pressInWindow(finishedPage, QStringLiteral("Return"), server->name(), &why)) {
        xprobe::grab(*x, 0, screen)
            .save(QDir::current().absoluteFilePath(
                QStringLiteral("installer-%1-no-finished-page.png").arg(QTest::currentDataTag())));
        QFAIL(qPrintable(QStringLiteral("no finished page (%1); shown:\n").arg(why)
                         + shownWindowTitles(server->name())));
    }
    QVERIFY(run.waitForExit(60000));
    QCOMPARE(run.exitCode(), 0);
    restartWineServer();
    QVERIFY2(contents(prefixPath(installedSaver)) == contents(windowsSaver),
             "system32 holds another Blobmere.scr than the build's");
    QCOMPARE(blobmereEntries(server->name()), 1);
    // The Screen Saver Settings it opened have Blobmere selected: the
    // user's setting names the installed saver.
    const RegistryQuery desktop = queryKey(desktopKey, server->name(), QStringLiteral("64"));
    QCOMPARE(desktop.exitCode, 0);
    QCOMPARE(desktop.values.value(QStringLiteral("SCRNSAVE.EXE")).second.toLower(),
             QStringLiteral("c:\\windows\\system32\\blobmere.scr"));
    reg({ QStringLiteral("delete"), desktopKey, QStringLiteral("/v"), QStringLiteral("SCRNSAVE.EXE"),
          QStringLiteral("/f") }, server->name());
}

// The user's screen saver setting goes when it names Blobmere, in whatever
// case, and stays when it names another saver; a running saver ends, and its
// file goes with the rest.
void TestWineInstaller::silentUninstallTakesEverythingAway_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("running");
    QTest::newRow("Blobmere, running") << "C:\\windows\\system32\\Blobmere.scr" << true << true;
    QTest::newRow("Blobmere in capitals") << "C:\\WINDOWS\\SYSTEM32\\BLOBMERE.SCR" << true << false;
    QTest::newRow("another saver") << "C:\\windows\\system32\\Mystify.scr" << false << false;
}

void TestWineInstaller::silentUninstallTakesEverythingAway()
{
    QFETCH(QString, setting);
    QFETCH(bool, cleared);
    QFETCH(bool, running);
    if (!QFileInfo::exists(prefixPath(uninstaller)))
        install(setup);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(reg({ QStringLiteral("add"), desktopKey, QStringLiteral("/v"), QStringLiteral("SCRNSAVE.EXE"),
                   QStringLiteral("/d"), setting, QStringLiteral("/f") }, server->name()), 0);
    QScopedPointer<WineRun> saver;
    if (running) {
        saver.reset(new WineRun(QStringLiteral("C:\\windows\\system32\\Blobmere.scr"),
                                { QStringLiteral("/s") }, server->name()));
        QVERIFY(waitForScene(*x, screen, QStringLiteral("wine-uninstall-show.png")));
    }

    WineRun uninstall(prefixPath(uninstaller), { QStringLiteral("/S") }, server->name());
    QVERIFY(uninstall.waitForExit(120000));
    QCOMPARE(uninstall.exitCode(), 0);
    waitForWineToSettle();
    if (saver)
        QVERIFY2(saver->waitForExit(30000), "the saver still runs");

    QVERIFY(!QFileInfo::exists(prefixPath(installedSaver)));
    QVERIFY(!QFileInfo::exists(prefixPath(installedSaver + QStringLiteral(".old"))));
    QVERIFY(!QFileInfo::exists(prefixPath(installFolder)));
    QVERIFY(queryKey(uninstallKey, server->name(), QStringLiteral("64")).exitCode != 0);
    const int query = reg({ QStringLiteral("query"), desktopKey, QStringLiteral("/v"),
                            QStringLiteral("SCRNSAVE.EXE") }, server->name());
    QCOMPARE(query != 0, cleared);
}

QTEST_GUILESS_MAIN(TestWineInstaller)
#include "tst_wineinstaller.moc"
