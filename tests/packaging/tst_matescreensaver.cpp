#include "common/childprocess.h"
#include "common/xsession.h"
#include "installtree.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

const QRgb desktopColour = qRgb(255, 0, 255);

// MATE names a theme after its desktop entry's path under applications/.
const QString theme = QStringLiteral("screensavers-blobmere");

// The parent of each running process.
QMap<qint64, qint64> parents()
{
    QMap<qint64, qint64> parentOf;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(pid, fields.at(1).toLongLong());
    }
    return parentOf;
}

// Every process started, directly or not, by pid; none for a pid that is no
// process of ours (0, when a QProcess has ended, would be everything).
QList<qint64> descendantsOf(qint64 pid)
{
    if (pid <= 1)
        return {};
    const QMap<qint64, qint64> parentOf = parents();
    QList<qint64> found{ pid };
    for (int i = 0; i < found.size(); ++i) {
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
            if (it.value() == found.at(i))
                found.append(it.key());
        }
    }
    found.removeFirst();
    return found;
}

// The program a process runs, as its command line names it: a process in
// another mount namespace has its executable at a path only it sees.
QString executableOf(qint64 pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QString();
    return QFile::decodeName(cmdline.readAll().split('\0').first());
}

bool isRunning(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

// The installed saver as a theme of MATE's screen saver (mate-screensaver),
// on a private D-Bus session bus (dbus-run-session) with private settings:
// only Blobmere, no lock. MATE runs only hacks in its own folder or in
// XScreenSaver's, /usr/libexec/xscreensaver: the test installs with prefix
// /usr into a folder of its own and runs MATE in a private mount namespace
// that sees that folder's hacks there, and nothing outside it changes. Activated, MATE runs the hack in its window and
// the scene covers the screen; deactivated, the hack is gone and the desktop
// is back. When the screen saver exits, nothing it or its bus started is
// left.
class TestMateScreenSaver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void activationRunsTheSceneInMatesWindow();
    void deactivationEndsTheSaver();
    void exitLeavesNothingBehind();

private:
    installtree::ToolRun command(const QString &option);
    QList<qint64> saverProcesses() const;
    void noteSessionProcesses();
    QImage screen() { return xprobe::grab(*x, 0, screenRect); }

    QTemporaryDir stage;
    QTemporaryDir home;
    QString saver;
    QStringList environment;
    QString busAddress;
    ChildProcess session;   // dbus-run-session, running mate-screensaver
    qint64 sessionPid = 0;
    QMap<qint64, QString> seen;   // every process of the session seen so far, and its executable
    QScopedPointer<XSession> x;
    QRect screenRect;
};

installtree::ToolRun TestMateScreenSaver::command(const QString &option)
{
    return installtree::runTool(
        QStringLiteral("env"),
        QStringList{ QStringLiteral("-i") } + environment
            + QStringList{ QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + busAddress,
                           QStringLiteral("mate-screensaver-command"), option },
        20000);
}

QList<qint64> TestMateScreenSaver::saverProcesses() const
{
    QList<qint64> found;
    for (qint64 pid : descendantsOf(sessionPid)) {
        if (executableOf(pid) == saver)
            found.append(pid);
    }
    return found;
}

void TestMateScreenSaver::noteSessionProcesses()
{
    for (qint64 pid : descendantsOf(sessionPid))
        seen.insert(pid, executableOf(pid));
}

void TestMateScreenSaver::initTestCase()
{
    QVERIFY(stage.isValid() && home.isValid());
    const QString installError = installtree::installStaged(stage.path());
    QVERIFY2(installError.isEmpty(), qPrintable(installError));
    saver = QStringLiteral("/usr/") + installtree::saverPath;

    // Settings in a key file of the test's own rather than in dconf: nothing
    // of the machine's or the user's is read or written.
    const QString settings = home.filePath(QStringLiteral("config/glib-2.0/settings"));
    QVERIFY(QDir().mkpath(settings));
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("runtime"))));
    QFile keyfile(settings + QStringLiteral("/keyfile"));
    QVERIFY(keyfile.open(QIODevice::WriteOnly));
    keyfile.write("[org/mate/screensaver]\n"
                  "mode='single'\n"
                  "themes=['" + theme.toUtf8() + "']\n"
                  "lock-enabled=false\n"
                  "idle-activation-enabled=false\n");
    keyfile.close();
    QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner));

    environment = QStringList{ QStringLiteral("HOME=") + home.path(),
                               QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY"),
                               QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
                               QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("runtime")),
                               QStringLiteral("XDG_CONFIG_HOME=") + home.filePath(QStringLiteral("config")),
                               QStringLiteral("XDG_DATA_DIRS=") + stage.filePath(QStringLiteral("usr/share"))
                                   + QStringLiteral(":/usr/share"),
                               QStringLiteral("GSETTINGS_BACKEND=keyfile"),
                               // No accessibility bus: it would be one more service on the bus.
                               QStringLiteral("NO_AT_BRIDGE=1"), QStringLiteral("GTK_A11Y=none"),
                               QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1"), QStringLiteral("QT_QPA_PLATFORM=xcb"),
                               QStringLiteral("LANG=C.UTF-8") };

    // A desktop of one colour over the whole screen, to see it covered and back.
    x.reset(new XSession());
    QVERIFY(x->isOpen());
    const unsigned long desktop = x->createWindow(QRect(0, 0, 1, 1), 0, desktopColour);
    screenRect = x->geometryOf(x->parentOf(desktop));
    QVERIFY(!screenRect.isEmpty());
    x->resizeWindow(desktop, screenRect.size());

    // The bus's address is the first line; mate-screensaver's own output
    // goes to standard error. unshare execs the shell, which execs
    // dbus-run-session: one process throughout.
    const QString hacks = QFileInfo(saver).path();
    const QStringList unshare = ::geteuid() == 0
        ? QStringList{ QStringLiteral("unshare"), QStringLiteral("--mount") }
        : QStringList{ QStringLiteral("unshare"), QStringLiteral("--map-root-user"),
                       QStringLiteral("--mount") };
    session.start(QStringLiteral("env"),
                  QStringList{ QStringLiteral("-i") } + environment + unshare
                      + QStringList{ QStringLiteral("--propagation"), QStringLiteral("private"),
                                     QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("mount --bind \"$1\" \"$2\" && exec dbus-run-session -- "
                                                    "sh -c 'echo \"$DBUS_SESSION_BUS_ADDRESS\"; "
                                                    "exec mate-screensaver --no-daemon'"),
                                     QStringLiteral("sh"), stage.path() + hacks, hacks });
    QVERIFY(session.waitForStarted(10000));
    sessionPid = session.processId();
    QTRY_VERIFY_WITH_TIMEOUT(session.canReadLine() || session.state() != QProcess::Running, 20000);
    busAddress = QString::fromUtf8(session.readLine()).trimmed();
    QVERIFY2(busAddress.startsWith(QLatin1String("unix:")), qPrintable(busAddress));

    // It answers once it has its name on the bus.
    QElapsedTimer clock;
    clock.start();
    installtree::ToolRun query;
    do {
        query = command(QStringLiteral("--query"));
        if (query.exitCode != 0)
            QTest::qWait(200);
    } while (query.exitCode != 0 && clock.elapsed() < 20000 && session.state() == QProcess::Running);
    QVERIFY2(query.exitCode == 0, session.readAllStandardError().constData());
    QVERIFY2(query.output.contains("inactive"), query.output.constData());
    noteSessionProcesses();
    QCOMPARE(xprobe::shareOf(screen(), desktopColour), 1.0);
}

void TestMateScreenSaver::cleanupTestCase()
{
    // Whatever a failed test left: what the session started, by pid, each
    // only while it still runs the program it ran when it was seen.
    if (session.state() != QProcess::NotRunning)
        noteSessionProcesses();
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (isRunning(it.key()) && executableOf(it.key()) == it.value())
            ::kill(pid_t(it.key()), SIGKILL);
    }
    if (session.state() != QProcess::NotRunning) {
        session.kill();
        session.waitForFinished(5000);
    }
}

void TestMateScreenSaver::activationRunsTheSceneInMatesWindow()
{
    QCOMPARE(command(QStringLiteral("--activate")).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(saverProcesses().size(), 1, 20000);
    const qint64 pid = saverProcesses().first();
    noteSessionProcesses();

    // MATE hands the hack its own full-screen window.
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    QVERIFY(environment.open(QIODevice::ReadOnly));
    QByteArray window;
    for (const QByteArray &variable : environment.readAll().split('\0')) {
        if (variable.startsWith("XSCREENSAVER_WINDOW="))
            window = variable.mid(int(qstrlen("XSCREENSAVER_WINDOW=")));
    }
    bool isNumber = false;
    const unsigned long mateWindow = window.toULong(&isNumber, 0);
    QVERIFY2(isNumber, window.constData());
    QCOMPARE(x->geometryOf(mateWindow).size(), screenRect.size());
    QVERIFY(xprobe::embeddedWindow(*x, mateWindow));

    // The scene on the screen: not the desktop, not black, and moving.
    QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(screen(), desktopColour), 30000);
    const QImage first = screen();
    first.save(QDir::current().absoluteFilePath(QStringLiteral("mate-active.png")));
    QTRY_VERIFY_WITH_TIMEOUT(screen() != first, 10000);
    QVERIFY(command(QStringLiteral("--query")).output.contains("is active"));
}

void TestMateScreenSaver::deactivationEndsTheSaver()
{
    const QList<qint64> running = saverProcesses();
    QCOMPARE(running.size(), 1);
    QCOMPARE(command(QStringLiteral("--deactivate")).exitCode, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(running.first()), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(screen(), desktopColour), 1.0, 20000);
    QVERIFY(saverProcesses().isEmpty());
    QCOMPARE(session.state(), QProcess::Running);
}

// mate-screensaver leaves on --exit; dbus-run-session then ends its bus and
// itself. Of every process seen in the session, none is left.
void TestMateScreenSaver::exitLeavesNothingBehind()
{
    noteSessionProcesses();
    QVERIFY(!seen.isEmpty());
    QCOMPARE(command(QStringLiteral("--exit")).exitCode, 0);
    QVERIFY(session.waitForFinished(20000));
    QCOMPARE(session.exitStatus(), QProcess::NormalExit);
    QStringList left;
    QElapsedTimer clock;
    clock.start();
    do {
        left.clear();
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (isRunning(it.key()) && executableOf(it.key()) == it.value())
                left.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
        }
        if (!left.isEmpty())
            QTest::qWait(200);
    } while (!left.isEmpty() && clock.elapsed() < 10000);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1String(", "))));
}

QTEST_GUILESS_MAIN(TestMateScreenSaver)
#include "tst_matescreensaver.moc"
