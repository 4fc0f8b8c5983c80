#include "common/childprocess.h"
#include "common/testaccount.h"
#include "common/xsession.h"
#include "installtree.h"
#include "common/scenepixels.h"
#include "common/xprobe.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

const QRgb desktopColour = qRgb(255, 0, 255);

// The line README tells users to add under programs: in ~/.xscreensaver, with
// the saver's full path: XScreenSaver puts its own folder of hacks, where a
// packaged Blobmere would be, first on the PATH.
QByteArray programsLine(const QString &saver)
{
    return "GL: \"Blobmere\" " + QFile::encodeName(saver) + " --root";
}

// The running processes of the executable program, however they were started
// (XScreenSaver runs its hacks through the shell, by name).
QList<qint64> processesOf(const QString &program)
{
    const QString target = QFileInfo(program).canonicalFilePath();
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(entry)) == target)
            found.append(pid);
    }
    return found;
}

// Lines in which XScreenSaver complains about the hack, or in which the hack
// itself wrote to standard error, which XScreenSaver puts in its log.
QStringList complaintsAbout(const QString &hack, const QString &log)
{
    QStringList complaints;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const bool aboutHack = line.contains(hack);
        const bool complaint = line.contains(QLatin1String("crash"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("exited"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("not found"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("unexpected"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("error"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("warning"), Qt::CaseInsensitive)
            || line.contains(QLatin1String("no window"), Qt::CaseInsensitive);
        if ((aboutHack && complaint) || line.startsWith(hack + QLatin1Char(':'))
            || line.contains(QLatin1String("qt."), Qt::CaseSensitive))
            complaints.append(line);
    }
    return complaints;
}

} // namespace

// The installed saver under Debian's XScreenSaver daemon, set up as README
// tells a user: the programs line in ~/.xscreensaver.
// XScreenSaver will not run as root: run as root, the test runs it as the
// tests' own user. Activated, the daemon blanks the screen and the scene draws there;
// deactivated, the saver is gone and the desktop is back; the daemon's log
// holds no complaint about the hack.
class TestXScreenSaverDaemon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void activationShowsTheScene();
    void deactivationEndsTheSaver();
    void logHoldsNoComplaint();

private:
    installtree::ToolRun runAsDaemonUser(const QStringList &command, int timeoutMs = 20000);
    QStringList daemonEnvironment() const;
    QImage screen();

    TestAccount account;
    QTemporaryDir stage;
    QTemporaryDir home;
    QString saver;
    QString logPath;
    QScopedPointer<XSession> x;
    ChildProcess daemon;
    unsigned long desktop = 0;
    QRect screenRect;
};

QStringList TestXScreenSaverDaemon::daemonEnvironment() const
{
    return { QStringLiteral("HOME=") + home.path(),
             QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY"),
             QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
             QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("runtime")),
             QStringLiteral("LIBGL_ALWAYS_SOFTWARE=1"), QStringLiteral("QT_QPA_PLATFORM=xcb"),
             QStringLiteral("LANG=C.UTF-8"),
             // No session bus for the daemon and its hack, as for every test.
             QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:") };
}

// The command as the daemon's user, with the daemon's environment and
// nothing else; it dies with the test.
installtree::ToolRun TestXScreenSaverDaemon::runAsDaemonUser(const QStringList &command,
                                                             int timeoutMs)
{
    return installtree::runTool(account.program(),
                                account.arguments(daemonEnvironment(), command), timeoutMs);
}

QImage TestXScreenSaverDaemon::screen()
{
    return xprobe::grab(*x, 0, screenRect);
}

void TestXScreenSaverDaemon::initTestCase()
{
    QVERIFY2(account.error().isEmpty(), qPrintable(account.error()));

    // Everything the daemon's user reads: the installed saver, world-readable
    // in a folder anyone may enter, and a home of its own.
    QVERIFY(stage.isValid() && home.isValid());
    QVERIFY(QFile::setPermissions(stage.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup));
    const QString installError = installtree::installInto(stage.path());
    QVERIFY2(installError.isEmpty(), qPrintable(installError));
    saver = stage.filePath(installtree::saverPath);

    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("runtime")));
    QFile settings(home.filePath(QStringLiteral(".xscreensaver")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("mode:\t\tone\n"
                              "selected:\t0\n"
                              "timeout:\t1:00:00\n"
                              "lock:\t\tFalse\n"
                              "fade:\t\tFalse\n"
                              "unfade:\t\tFalse\n"
                              "splash:\t\tFalse\n"
                              "dpmsEnabled:\tFalse\n"
                              "grabDesktopImages:\tFalse\n"
                              "grabVideoFrames:\tFalse\n"
                              "chooseRandomImages:\tFalse\n"
                              "programs:\t\t\t\t\t\t\t      \\\n"
                              "\t\t")
                   + programsLine(saver) + "  \\n\\\n\n");
    settings.close();
    QVERIFY(account.giveTo(home.path(), 0700));
    QVERIFY(account.giveTo(home.filePath(QStringLiteral("runtime")), 0700));
    QVERIFY(account.giveTo(settings.fileName(), 0600));

    // A desktop of one colour over the whole screen, to see it covered and back.
    x.reset(new XSession());
    QVERIFY(x->isOpen());
    desktop = x->createWindow(QRect(0, 0, 1, 1), 0, desktopColour);
    screenRect = x->geometryOf(x->parentOf(desktop));
    QVERIFY(!screenRect.isEmpty());
    x->resizeWindow(desktop, screenRect.size());

    // The log goes where the test can read it, whoever writes it.
    logPath = home.filePath(QStringLiteral("xscreensaver.log"));
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.start(account.program(),
                 account.arguments(daemonEnvironment(),
                                   { QStringLiteral("xscreensaver"), QStringLiteral("-no-splash"),
                                     QStringLiteral("-verbose"), QStringLiteral("-log"), logPath }));
    QVERIFY(daemon.waitForStarted(10000));

    // The daemon answers xscreensaver-command once it runs.
    QElapsedTimer clock;
    clock.start();
    bool answering = false;
    while (!answering && clock.elapsed() < 20000 && daemon.state() == QProcess::Running) {
        answering = runAsDaemonUser({ QStringLiteral("xscreensaver-command"),
                                      QStringLiteral("-time") }).exitCode == 0;
        if (!answering)
            QTest::qWait(200);
    }
    QVERIFY2(answering, daemon.readAll().constData());
    QCOMPARE(xprobe::shareOf(screen(), desktopColour), 1.0);
}

void TestXScreenSaverDaemon::cleanupTestCase()
{
    if (daemon.state() != QProcess::NotRunning) {
        runAsDaemonUser({ QStringLiteral("xscreensaver-command"), QStringLiteral("-exit") });
        if (!daemon.waitForFinished(10000)) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
    }
    // The hack of a daemon that was killed goes with the X server; until
    // then it must not be left behind by this test.
    for (qint64 pid : processesOf(saver))
        ::kill(pid_t(pid), SIGKILL);
}

void TestXScreenSaverDaemon::activationShowsTheScene()
{
    const installtree::ToolRun activate =
        runAsDaemonUser({ QStringLiteral("xscreensaver-command"), QStringLiteral("-activate") });
    QCOMPARE(activate.exitCode, 0);

    QTRY_VERIFY_WITH_TIMEOUT(!processesOf(saver).isEmpty(), 20000);
    // The blanked screen, black, then the scene on it: spheres that move.
    QTRY_VERIFY_WITH_TIMEOUT(scenepixels::looksLikeScene(screen(), desktopColour), 30000);
    const QImage first = screen();
    QTRY_VERIFY_WITH_TIMEOUT(screen() != first, 10000);
    QCOMPARE(processesOf(saver).size(), 1);
}

void TestXScreenSaverDaemon::deactivationEndsTheSaver()
{
    QVERIFY(!processesOf(saver).isEmpty());
    const installtree::ToolRun deactivate =
        runAsDaemonUser({ QStringLiteral("xscreensaver-command"), QStringLiteral("-deactivate") });
    QCOMPARE(deactivate.exitCode, 0);

    QTRY_VERIFY_WITH_TIMEOUT(processesOf(saver).isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(xprobe::shareOf(screen(), desktopColour), 1.0, 20000);
    QCOMPARE(daemon.state(), QProcess::Running);
}

void TestXScreenSaverDaemon::logHoldsNoComplaint()
{
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(log.readAll());
    QVERIFY2(text.contains(QLatin1String("blobmere")), qPrintable(text));   // it ran the hack
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("blobmere")))
            qInfo("%s", qPrintable(line));
    }
    const QStringList complaints = complaintsAbout(QStringLiteral("blobmere"), text);
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestXScreenSaverDaemon)
#include "tst_xscreensaverdaemon.moc"
