#include "app/mode.h"
#include "platform/displayloss.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A crash; a write to a pipe no one reads; the same write where the parent
// had broken pipes ignored.
enum class Trouble { Crash, BrokenPipe, IgnoredBrokenPipe };

// What a crash or a broken pipe under the watch becomes: runs it in a child
// process on the display DISPLAY names, with the signals' default actions
// under the watch (as in the saver: not Qt Test's handlers, nor a
// sanitizer's), and gives back that child's wait status. The crash is a
// write to a page that may not be written, which no sanitizer stops first.
int statusAfter(Trouble trouble)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signal : { SIGSEGV, SIGBUS, SIGPIPE })
            std::signal(signal, SIG_DFL);
        if (trouble == Trouble::IgnoredBrokenPipe)
            std::signal(SIGPIPE, SIG_IGN);
        void *page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            ::_exit(100);
        displayloss::Watch watch(ExitDisplayLost);
        if (trouble == Trouble::Crash) {
            *static_cast<volatile char *>(page) = 1;
        } else {
            int ends[2];
            if (::pipe(ends) != 0)
                ::_exit(100);
            ::close(ends[0]);
            const char byte = 0;
            (void)!::write(ends[1], &byte, 1);
        }
        ::_exit(101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

} // namespace

Q_DECLARE_METATYPE(Trouble)

// The signal side of the watch: a crash or a write to a broken pipe ends the
// run as the display's loss where the display's server is gone, and where it
// is there goes on as it would have, to the signal's own end. The display here is an X display number of the test's own, whose
// socket the test listens on, or not.
class TestDisplayLossWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        displayNumber = 6000 + int(::getpid() % 1000);
        socketPath = QStringLiteral("/tmp/.X11-unix/X%1").arg(displayNumber);
        QVERIFY(QDir().mkpath(QStringLiteral("/tmp/.X11-unix")));
        QFile::remove(socketPath);
        qputenv("DISPLAY", ":" + QByteArray::number(displayNumber));
        qunsetenv("WAYLAND_DISPLAY");
    }

    void cleanupTestCase()
    {
        QFile::remove(socketPath);
    }

    void endsAsTheDisplaysLossOnlyWhileItIsGone_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("displayThere");
        QTest::newRow("crash, display gone") << Trouble::Crash << SIGSEGV << false;
        QTest::newRow("broken pipe, display gone") << Trouble::BrokenPipe << SIGPIPE << false;
        QTest::newRow("crash, display there") << Trouble::Crash << SIGSEGV << true;
        QTest::newRow("broken pipe, display there") << Trouble::BrokenPipe << SIGPIPE << true;
        // Ignored, it stays ignored wherever the display is: the write fails
        // and the program goes on (Qt says so where it is its connection).
        QTest::newRow("ignored broken pipe, display gone") << Trouble::IgnoredBrokenPipe << 0 << false;
    }

    void endsAsTheDisplaysLossOnlyWhileItIsGone()
    {
        QFETCH(Trouble, trouble);
        QFETCH(int, signal);
        QFETCH(bool, displayThere);
        int listener = -1;
        if (displayThere) {
            listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
            QVERIFY(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
            QVERIFY(::listen(listener, 4) == 0);
        }
        const int status = statusAfter(trouble);
        if (listener >= 0) {
            ::close(listener);
            QFile::remove(socketPath);
        }
        const QByteArray seen = QByteArray("wait status ") + QByteArray::number(status);
        if (trouble == Trouble::IgnoredBrokenPipe) {
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 101, seen.constData());
        } else if (displayThere) {
            QVERIFY2(WIFSIGNALED(status), seen.constData());
            QCOMPARE(WTERMSIG(status), signal);
        } else {
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == ExitDisplayLost, seen.constData());
        }
    }

private:
    int displayNumber = 0;
    QString socketPath;
};

QTEST_GUILESS_MAIN(TestDisplayLossWatch)
#include "tst_displaylosswatch.moc"
