// The Windows installer of tools/build-windows.sh, Blobmere-<version>-setup.exe,
// run silently under wine as an administrator's deployment runs it: what it
// puts where, the "Apps & features" entry it writes, the installed saver
// running, and the silent uninstaller taking everything away again.

#include "winetest.h"

#include "common/xsession.h"

#include <QtTest>

namespace {

const QString windowsSaver = QStringLiteral(BLOBMERE_WINDOWS_SCR);
const QString setup = QStringLiteral(BLOBMERE_WINDOWS_SETUP);
const QString uninstallKey =
    QStringLiteral("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Blobmere");

QString prefixPath(const QString &path)
{
    return qEnvironmentVariable("WINEPREFIX") + QStringLiteral("/drive_c/") + path;
}

const QString installedSaver = QStringLiteral("windows/system32/Blobmere.scr");
const QString uninstaller = QStringLiteral("Program Files/Blobmere/Uninstall.exe");

// Waits until every program of the prefix has ended: the NSIS uninstaller
// returns at once and goes on from a copy of itself.
void waitForWineToSettle()
{
    QProcess::execute(qEnvironmentVariable("WINESERVER", QStringLiteral("wineserver")),
                      { QStringLiteral("-w") });
}

struct RegistryQuery
{
    int exitCode = -1;
    QString text;
    QMap<QString, QPair<QString, QString>> values;   // name: type, data
};

// reg query of the uninstall entry in the 64-bit or the 32-bit view.
RegistryQuery queryEntry(const QString &displayName, const QString &view)
{
    ChildProcess reg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    reg.setProcessEnvironment(environment);
    reg.start(qEnvironmentVariable("WINE", QStringLiteral("wine")),
              { QStringLiteral("reg"), QStringLiteral("query"), uninstallKey,
                QStringLiteral("/reg:") + view });
    RegistryQuery query;
    if (!reg.waitForFinished(60000)) {
        reg.kill();
        reg.waitForFinished(5000);
        return query;
    }
    query.exitCode = reg.exitCode();
    query.text = QString::fromUtf8(reg.readAllStandardOutput()).remove(QLatin1Char('\r'));
    // "    DisplayName    REG_SZ    Blobmere"
    for (const QString &line : query.text.split(QLatin1Char('\n'))) {
        const QStringList columns = line.split(QStringLiteral("    "), Qt::SkipEmptyParts);
        if (columns.size() >= 2 && columns.at(1).startsWith(QLatin1String("REG_")))
            query.values.insert(columns.at(0),
                                { columns.at(1), columns.mid(2).join(QStringLiteral("    ")) });
    }
    return query;
}

} // namespace

class TestWineInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentInstallPutsTheBuiltSaverInSystem32();
    void silentInstallWritesTheUninstallEntry();
    void installedSaverRuns();
    void silentUninstallTakesEverythingAway();

private:
    void removeLeftovers();

    QScopedPointer<VirtualDisplay> server;
    QScopedPointer<XSession> x;
    QRect screen;
};

void TestWineInstaller::removeLeftovers()
{
    QFile::remove(prefixPath(installedSaver));
    QDir(prefixPath(QStringLiteral("Program Files/Blobmere"))).removeRecursively();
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
}

void TestWineInstaller::cleanupTestCase()
{
    if (server)
        removeLeftovers();
    restartWineServer();
}

void TestWineInstaller::silentInstallPutsTheBuiltSaverInSystem32()
{
    WineRun install(setup, { QStringLiteral("/S") }, server->name());
    QVERIFY(install.waitForExit(120000));
    QCOMPARE(install.exitCode(), 0);
    waitForWineToSettle();

    QFile built(windowsSaver);
    QFile installed(prefixPath(installedSaver));
    QVERIFY(built.open(QIODevice::ReadOnly));
    QVERIFY2(installed.open(QIODevice::ReadOnly), qPrintable(installed.fileName()));
    QVERIFY2(installed.readAll() == built.readAll(), "system32 holds another Blobmere.scr than the build's");
    // The 64-bit system folder, not the 32-bit one.
    QVERIFY(!QFileInfo::exists(prefixPath(QStringLiteral("windows/syswow64/Blobmere.scr"))));
    QVERIFY(QFileInfo(prefixPath(uninstaller)).isFile());
}

void TestWineInstaller::silentInstallWritesTheUninstallEntry()
{
    const RegistryQuery entry = queryEntry(server->name(), QStringLiteral("64"));
    qInfo("%s", qPrintable(entry.text));
    QCOMPARE(entry.exitCode, 0);
    const QString uninstallExe = QStringLiteral("C:\\Program Files\\Blobmere\\Uninstall.exe");
    const QMap<QString, QPair<QString, QString>> expected = {
        { "DisplayName", { "REG_SZ", "Blobmere" } },
        { "DisplayVersion", { "REG_SZ", BLOBMERE_VERSION } },
        { "Publisher", { "REG_SZ", "The Blobmere developers" } },
        { "DisplayIcon", { "REG_SZ", "C:\\windows\\System32\\Blobmere.scr,0" } },
        { "InstallLocation", { "REG_SZ", "C:\\Program Files\\Blobmere" } },
        { "UninstallString", { "REG_SZ", "\"" + uninstallExe + "\"" } },
        { "QuietUninstallString", { "REG_SZ", "\"" + uninstallExe + "\" /S" } },
        { "NoModify", { "REG_DWORD", "0x1" } },
        { "NoRepair", { "REG_DWORD", "0x1" } },
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(entry.values.value(it.key()), it.value());

    // Kilobytes: the saver and the uninstaller, each rounded down or up.
    QCOMPARE(entry.values.value("EstimatedSize").first, QStringLiteral("REG_DWORD"));
    bool isNumber = false;
    const qint64 kilobytes = entry.values.value("EstimatedSize").second.toLongLong(&isNumber, 16);
    QVERIFY(isNumber);
    const qint64 bytes = QFileInfo(windowsSaver).size() + QFileInfo(prefixPath(uninstaller)).size();
    QVERIFY2(kilobytes >= bytes / 1024 - 1 && kilobytes <= bytes / 1024 + 2,
             qPrintable(QStringLiteral("%1 KB for %2 bytes").arg(kilobytes).arg(bytes)));
    QCOMPARE(entry.values.size(), expected.size() + 1);

    // In the 64-bit view only.
    QVERIFY(queryEntry(server->name(), QStringLiteral("32")).exitCode != 0);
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

void TestWineInstaller::silentUninstallTakesEverythingAway()
{
    WineRun uninstall(prefixPath(uninstaller), { QStringLiteral("/S") }, server->name());
    QVERIFY(uninstall.waitForExit(120000));
    QCOMPARE(uninstall.exitCode(), 0);
    waitForWineToSettle();

    QVERIFY(!QFileInfo::exists(prefixPath(installedSaver)));
    QVERIFY(!QFileInfo::exists(prefixPath(QStringLiteral("Program Files/Blobmere"))));
    QVERIFY(queryEntry(server->name(), QStringLiteral("64")).exitCode != 0);
}

QTEST_GUILESS_MAIN(TestWineInstaller)
#include "tst_wineinstaller.moc"
