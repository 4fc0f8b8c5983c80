#include "platform/displayloss.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <QGuiApplication>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace displayloss {

namespace {

// 0 while no watch is there.
int lostExitCode = 0;
bool starting = false;
QtMessageHandler previousHandler = nullptr;

// The lines Qt's platform plugins write just before they end the program:
// Qt 5.15 and Qt 6 alike.
bool tellsOfLostConnection(const QString &message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection"));
}

// No destructors, no atexit handlers: Qt's own ends skip them too (Wayland),
// or run them with every window still there (X11).
[[noreturn]] void endNow()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(lostExitCode != 0 ? lostExitCode : 1);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (lostExitCode != 0 && (tellsOfLostConnection(message) || (type == QtFatalMsg && starting)))
        endNow();
}

// Registered once; finds a watch only when exit() is called while main runs.
void atExit()
{
    if (lostExitCode != 0)
        endNow();
}

// The local sockets of the displays the environment names, worked out
// before any crash: an X server's (DISPLAY ":0" listens on
// /tmp/.X11-unix/X0, and in the abstract namespace under the same name) and
// a Wayland compositor's. An unused one has length 0.
struct DisplaySocket
{
    sockaddr_un address;
    socklen_t length = 0;
};

DisplaySocket xSocket;
DisplaySocket xAbstractSocket;
DisplaySocket waylandSocket;

void setSocket(DisplaySocket *socket, const QByteArray &path, bool abstract)
{
    std::memset(&socket->address, 0, sizeof socket->address);
    socket->length = 0;
    const int offset = abstract ? 1 : 0;
    if (path.isEmpty() || path.size() + offset >= int(sizeof socket->address.sun_path))
        return;
    socket->address.sun_family = AF_UNIX;
    std::memcpy(socket->address.sun_path + offset, path.constData(), size_t(path.size()));
    socket->length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(offset + path.size()));
}

void findDisplaySockets()
{
    // ":0", ":0.1", "unix:0": a local display; a host name before the colon
    // is a display over the network, which is not looked at.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    QByteArray xPath;
    if (colon >= 0 && (colon == 0 || display.left(colon) == "unix")) {
        const QByteArray number = display.mid(colon + 1).split('.').value(0);
        bool isNumber = false;
        number.toUInt(&isNumber);
        if (isNumber)
            xPath = QByteArrayLiteral("/tmp/.X11-unix/X") + number;
    }
    setSocket(&xSocket, xPath, false);
    setSocket(&xAbstractSocket, xPath, true);

    QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (!wayland.isEmpty() && !wayland.startsWith('/')) {
        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        wayland = runtimeDir.isEmpty() ? QByteArray() : runtimeDir + '/' + wayland;
    }
    setSocket(&waylandSocket, wayland, false);
}

// Whether something listens on the socket: socket, connect and close only,
// which a signal handler may call. The connect does not wait: a server that
// takes no connections for now (its queue full, the server stopped) still
// listens.
bool listening(const DisplaySocket &socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&socket.address), socket.length) == 0
        || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return connected;
}

// The process that serves the display the application connected to, by the
// /proc entry of its status, found once the application is made. Another
// server can take a display's name within milliseconds of the last one's
// end (the lowest free number is the next X server's): a socket that
// answers says nothing of the server the saver was connected to.
struct DisplayServer
{
    char statPath[32] = {};
};

DisplayServer displayServer;

void findDisplayServer(const DisplaySocket &socket, const DisplaySocket &alternative)
{
    displayServer = DisplayServer();
    for (const DisplaySocket *candidate : { &socket, &alternative }) {
        if (candidate->length == 0)
            continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        ucred peer = {};
        socklen_t size = sizeof peer;
        const bool found =
            ::connect(fd, reinterpret_cast<const sockaddr *>(&candidate->address), candidate->length) == 0
            && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0;
        ::close(fd);
        if (found) {
            std::snprintf(displayServer.statPath, sizeof displayServer.statPath, "/proc/%d/stat", int(peer.pid));
            return;
        }
    }
}

// Whether the server found above has ended: no such process, or one that
// is dead and not yet reaped. open, read and close only, which a signal
// handler may call. False when no server was found.
bool displayServerEnded()
{
    if (displayServer.statPath[0] == 0)
        return false;
    const int fd = ::open(displayServer.statPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    char stat[512];
    const ssize_t size = ::read(fd, stat, sizeof stat);
    ::close(fd);
    if (size <= 0)
        return true;
    // "PID (NAME) STATE ...": the name may hold anything, ")" too.
    ssize_t close = size - 1;
    while (close >= 0 && stat[close] != ')')
        --close;
    if (close < 0 || close + 2 >= size)
        return false;
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

bool displayGone()
{
    if (displayServerEnded())
        return true;
    if (waylandSocket.length != 0 && !listening(waylandSocket))
        return true;
    return xSocket.length != 0 && !listening(xSocket) && !listening(xAbstractSocket);
}

// Whether the display is gone, or goes within a second. A server told to
// end closes its clients' connections before it has ended and stopped
// listening, and the saver can meet the broken connection (a write that
// raises SIGPIPE, a crash in Mesa) in between. nanosleep only besides the
// calls above, which a signal handler may make.
bool displayGoneSoon()
{
    const timespec step = { 0, 10 * 1000 * 1000 };
    for (int waited = 0; waited < 100; ++waited) {
        if (displayGone())
            return true;
        ::nanosleep(&step, nullptr);
    }
    return displayGone();
}

// Mesa's GLX follows a connection that broke under it into memory it does
// not have (glXChooseFBConfig, while the saver asks what OpenGL offers): a
// crash on the way to Qt's own end. A write to the broken connection raises
// SIGPIPE, which ends the process before Qt has seen the break. Either,
// while the display is gone, ends the run as that loss does; any other goes
// on as it would have, to the handler that was there before (a
// sanitizer's) or to the default's core dump or end.
struct sigaction previousSegv;
struct sigaction previousBus;
struct sigaction previousPipe;

struct sigaction *previousAction(int signal)
{
    return signal == SIGBUS ? &previousBus : signal == SIGPIPE ? &previousPipe : &previousSegv;
}

void handleCrash(int signal)
{
    const int savedErrno = errno;
    if (lostExitCode != 0 && displayGoneSoon())
        ::_exit(lostExitCode);
    ::sigaction(signal, previousAction(signal), nullptr);
    errno = savedErrno;
    // Returning runs a faulting instruction again, under that handler; a
    // broken pipe is no instruction's, and is raised once more (delivered
    // at once: SA_NODEFER).
    if (signal == SIGPIPE)
        ::raise(SIGPIPE);
}

void catchCrashes()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handleCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (const int signal : { SIGSEGV, SIGBUS, SIGPIPE })
        ::sigaction(signal, &action, previousAction(signal));
    // Where broken pipes are ignored (inherited from the parent), a write to
    // the broken connection fails and Qt says so (handleMessage): they stay
    // ignored, and cost no wait.
    if (previousPipe.sa_handler == SIG_IGN)
        ::sigaction(SIGPIPE, &previousPipe, nullptr);
}

void releaseCrashes()
{
    for (const int signal : { SIGSEGV, SIGBUS, SIGPIPE })
        ::sigaction(signal, previousAction(signal), nullptr);
}

} // namespace

Watch::Watch(int exitCode)
{
    static const bool registered = std::atexit(atExit) == 0;
    Q_UNUSED(registered)
    lostExitCode = exitCode;
    starting = true;
    previousHandler = qInstallMessageHandler(handleMessage);
    findDisplaySockets();
    catchCrashes();
}

Watch::~Watch()
{
    releaseCrashes();
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    lostExitCode = 0;
    starting = false;
}

void Watch::applicationMade() const
{
    starting = false;
    // Only the display Qt runs on: connecting to the other could start it
    // (a Wayland compositor's Xwayland starts on its first X client).
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        findDisplayServer(waylandSocket, DisplaySocket());
    else if (QGuiApplication::platformName() == QLatin1String("xcb"))
        findDisplayServer(xSocket, xAbstractSocket);
}

void endRun(const char *what)
{
    std::fprintf(stderr, "The %s connection broke.\n", what);
    endNow();
}

} // namespace displayloss
