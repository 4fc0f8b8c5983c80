#include "common/environmententries.h"
#include "common/saverrun.h"
#include "common/savertrace.h"
#include "common/xsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <csignal>
#include <unistd.h>

namespace {

// The X selection that libdbus's autolaunch (dbus-launch --autolaunch) owns
// for the session bus it starts on a display: one per user and machine.
QByteArray busSelection()
{
    QFile machineId(QStringLiteral("/etc/machine-id"));
    if (!machineId.open(QIODevice::ReadOnly)) {
        machineId.setFileName(QStringLiteral("/var/lib/dbus/machine-id"));
        machineId.open(QIODevice::ReadOnly);
    }
    const QByteArray user = qgetenv("USER").isEmpty() ? QByteArrayLiteral("root") : qgetenv("USER");
    return "_DBUS_SESSION_BUS_SELECTION_" + user + '_' + machineId.readAll().trimmed();
}

bool busOwned(XSession &x)
{
    const Atom selection = XInternAtom(x.handle(), busSelection().constData(), False);
    return XGetSelectionOwner(x.handle(), selection) != None;
}

} // namespace

// A bare X session, without a session bus: no DBUS_SESSION_BUS_ADDRESS, no
// bus at $XDG_RUNTIME_DIR/bus. Every Qt program started there has libdbus
// start a session bus that outlives it, for its accessibility bridge; the
// saver's show and preview modes, with no words to read, start none. The
// settings dialog still does, so that a screen reader started in the same
// session finds it: the row that shows the test sees a daemon when one is
// started.
class TestSessionBus : public QObject
{
    Q_OBJECT

private slots:
    void startsNoneWithoutWords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("busStarted");

        QTest::newRow("show") << QStringList{ "/s" } << false;
        QTest::newRow("preview") << QStringList{ "/p" } << false;
        QTest::newRow("--root") << QStringList{ "--root" } << false;
        QTest::newRow("settings") << QStringList{ "/c" } << true;
    }

    void startsNoneWithoutWords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, busStarted);

        const VirtualDisplay display;
        QVERIFY(display.isRunning());
        XSession x(display.name());
        QVERIFY(x.isOpen());
        QVERIFY(!busOwned(x));
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("runtime")));
        const QString trace = home.filePath(QStringLiteral("trace"));
        if (arguments.first() == QLatin1String("/p"))
            arguments << QString::number(x.createWindow(QRect(50, 50, 320, 240)));

        {
            SaverRun saver(arguments, display.name(),
                           { QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("XSCREENSAVER_WINDOW"),
                             QStringLiteral("HOME=") + home.path(), QStringLiteral("BLOBMERE_TRACE=") + trace,
                             QStringLiteral("XDG_RUNTIME_DIR=") + home.filePath(QStringLiteral("runtime")) });
            QVERIFY(saver.isRunning());
            // A frame drawn: its window shown, its event loop running. Qt has
            // asked for the session bus by then, as the settings row shows.
            QTRY_VERIFY_WITH_TIMEOUT(!framesIn(trace).isEmpty(), 30000);
            if (busStarted)
                QTRY_VERIFY_WITH_TIMEOUT(busOwned(x), 10000);
            else
                QVERIFY2(!busOwned(x), "a session bus was started");
            QVERIFY(saver.isRunning());
            saver.process().terminate();
            QVERIFY(saver.waitForExit(10000));
        }
        QCOMPARE(busOwned(x), busStarted);

        // What autolaunch started ends with its X server; nothing of the
        // run's is left.
        for (pid_t pid : processesWithEntry("HOME=" + home.path().toLocal8Bit()))
            ::kill(pid, SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(processesWithEntry("HOME=" + home.path().toLocal8Bit()).isEmpty(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
