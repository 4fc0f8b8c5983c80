#include "app/mode.h"
#include "common/saverrun.h"
#include "common/xsession.h"

#include "swaysession.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <X11/Xlib.h>
#include <csignal>

namespace {

// Tries per mode, over which the moment of the server's end is spread:
// BLOBMERE_LOSS_TRIES, 12 when not given.
int triesPerMode()
{
    bool ok = false;
    const int tries = qEnvironmentVariableIntValue("BLOBMERE_LOSS_TRIES", &ok);
    return ok && tries > 0 ? tries : 12;
}

// The moment, after the saver started, when its server is ended: every
// other try within its start-up (application object, windows, OpenGL,
// shader), the others while it runs.
int killDelayMs(QRandomGenerator *random, int attempt)
{
    return attempt % 2 == 0 ? int(random->bounded(500)) : 500 + int(random->bounded(1500));
}

// The server's end: killed, or asked to go.
int killSignal(int attempt)
{
    return attempt % 4 < 2 ? SIGKILL : SIGTERM;
}

// The window a host lends /p, kept by the X server when the test's
// connection closes: the test holds no connection to a server it kills.
unsigned long makeHostWindow(const QString &displayName)
{
    XSession session(displayName);
    if (!session.isOpen())
        return 0;
    const unsigned long window = session.createWindow(QRect(100, 100, 320, 240));
    XSetCloseDownMode(session.handle(), RetainPermanent);
    session.sync();
    return window;
}

// An X server of its own for each try, on a display number no other test
// takes: other tests' servers take the lowest free numbers, and one that
// took the number of a server killed before the saver had connected would
// be the saver's display. Each try takes a number not used before in this
// run, from a range of the test's own; a number in use is passed over.
VirtualDisplay *startOwnDisplay(int *next)
{
    for (int tries = 0; tries < 20; ++tries) {
        QScopedPointer<VirtualDisplay> display(new VirtualDisplay({ QSize(640, 480) }, (*next)++));
        if (display->isRunning())
            return display.take();
    }
    return nullptr;
}

// What a killed X server leaves of display number: its lock file and socket.
void removeLeftovers(const QString &displayName)
{
    const QString number = displayName.mid(1);
    QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(number));
    QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

bool sanitizerQuiet(const QByteArray &errors)
{
    return quiet(errors) && !errors.contains("Sanitizer") && !errors.contains("runtime error");
}

} // namespace

// The saver's end when its display server goes: an X server or a Wayland
// compositor (headless sway) ended under it at a random moment of its run,
// start-up included, in every mode that runs there. Every try ends the
// saver within 2 s with the exit code README gives for a lost display.
class TestDisplayLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The seed printed below is any 32-bit number: read it as unsigned,
        // or half of them would not draw the same moments again.
        bool given = false;
        const quint32 asked = qgetenv("BLOBMERE_LOSS_SEED").toUInt(&given);
        const quint32 seed = given ? asked : QRandomGenerator::system()->generate();
        random.seed(seed);
        qInfo("moments drawn with BLOBMERE_LOSS_SEED=%u, %d tries per mode", seed, triesPerMode());
    }

    void cleanupTestCase()
    {
        qInfo("%d tries: every saver ended within %lld ms of its server with code %d", totalTries,
              slowestEndMs, int(ExitDisplayLost));
    }

    void endsWithItsServer_data()
    {
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("X11 show") << false << QStringList{ "/s" };
        QTest::newRow("X11 preview") << false << QStringList{ "/p" };
        QTest::newRow("X11 --root") << false << QStringList{ "--root" };
        QTest::newRow("X11 settings") << false << QStringList{ "/c" };
        // Preview and XScreenSaver's lines name X windows: they run on X.
        QTest::newRow("Wayland show") << true << QStringList{ "/s" };
        QTest::newRow("Wayland settings") << true << QStringList{ "/c" };
    }

    void endsWithItsServer()
    {
        QFETCH(bool, wayland);
        QFETCH(QStringList, arguments);

        for (int attempt = 0; attempt < triesPerMode(); ++attempt) {
            const int delayMs = killDelayMs(&random, attempt);
            const int signal = killSignal(attempt);
            const QString what = QStringLiteral("try %1, %2 after %3 ms")
                                     .arg(attempt + 1)
                                     .arg(signal == SIGKILL ? "killed" : "terminated")
                                     .arg(delayMs);

            QScopedPointer<VirtualDisplay> display;
            QScopedPointer<SwaySession> sway;
            QScopedPointer<SaverRun> saver;
            qint64 serverPid = 0;
            if (wayland) {
                sway.reset(new SwaySession({ QSize(640, 480) }));
                QVERIFY2(sway->error().isEmpty(), qPrintable(sway->error()));
                serverPid = sway->pid();
                saver.reset(new SaverRun(arguments, QString(), sway->saverEnvironment()));
            } else {
                display.reset(startOwnDisplay(&nextDisplay));
                QVERIFY(display && display->isRunning());
                serverPid = display->pid();
                QStringList saverArguments = arguments;
                if (arguments.first() == QLatin1String("/p")) {
                    const unsigned long host = makeHostWindow(display->name());
                    QVERIFY(host != 0);
                    saverArguments << QString::number(host);
                }
                saver.reset(new SaverRun(saverArguments, display->name(),
                                         { QStringLiteral("XSCREENSAVER_WINDOW") }));
            }
            QVERIFY(saver->isRunning());

            // The saver may end early only by the server's end; it is not
            // asked to.
            QTest::qWait(delayMs);
            QVERIFY2(saver->isRunning(), qPrintable(what + QStringLiteral(": the saver ended before its server: ")
                                                    + QString::fromLocal8Bit(saver->standardError())));
            QVERIFY(serverPid > 0 && ::kill(pid_t(serverPid), signal) == 0);
            QElapsedTimer sinceKill;
            sinceKill.start();

            const bool ended = saver->waitForExit(2000);
            const qint64 endMs = sinceKill.elapsed();
            const QByteArray errors = saver->standardError();
            QVERIFY2(ended, qPrintable(what + QStringLiteral(": the saver still runs 2 s later")));
            QVERIFY2(!saver->crashed() && saver->exitCode() == ExitDisplayLost,
                     qPrintable(what + QStringLiteral(": the saver %1 with code %2:\n%3")
                                           .arg(saver->crashed() ? "crashed" : "ended")
                                           .arg(saver->exitCode())
                                           .arg(QString::fromLocal8Bit(errors))));
            QVERIFY2(sanitizerQuiet(errors), errors.constData());
            slowestEndMs = qMax(slowestEndMs, endMs);
            ++totalTries;

            // Nothing of the server's is left: sway and what it started, Xvfb.
            if (display) {
                const QString name = display->name();
                display.reset();
                removeLeftovers(name);
            }
            if (sway)
                QVERIFY2(sway->stop(), qPrintable(what + QStringLiteral(": sway left a process")));
        }
    }

private:
    QRandomGenerator random;
    // This run's display numbers, from a range of a hundred that the
    // process id picks, well above those other tests' servers take.
    int nextDisplay = 1000 + int(QCoreApplication::applicationPid() % 90) * 100;
    int totalTries = 0;
    qint64 slowestEndMs = 0;
};

QTEST_GUILESS_MAIN(TestDisplayLoss)
#include "tst_displayloss.moc"
