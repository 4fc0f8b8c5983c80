/*
 * Runs a private D-Bus daemon, KWin and an input tool, then turns a test's requests into traffic
 * with them. They start in that order because each needs the one before: KWin is given the bus
 * address, and the tool connects to the Wayland socket KWin opens. The constructor records trouble
 * in failure and returns early. Afterwards keys and pointer moves go as lines to the tool,
 * pictures come back as raw bytes through a pipe handed over the bus, and window lists are read
 * from KWin's log, where a script loaded over the bus prints them.
 */
#include "kwinsession.h"
#include "common/builtpath.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");

// A session bus on socket that lets in the account's KWin and the root test
// alike.
QByteArray busConfig(const QString &socket)
{
    // The literal is cut in two so that the socket's path can go between the listen tags. The user
    // rule admits connections from other accounts than the daemon's, and the own rule lets KWin
    // claim its service name.
    return QByteArrayLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)") + QFile::encodeName(socket) + QByteArrayLiteral(R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
}

// The Linux key codes of the keys the tests press.
int keyCode(const QString &key)
{
    static const QHash<QString, int> codes{ { QStringLiteral("Escape"), 1 }, { QStringLiteral("Return"), 28 },
                                            { QStringLiteral("a"), 30 }, { QStringLiteral("space"), 57 } };
    // A key missing from the table gives 0, which pressKey turns into false without sending
    // anything.
    return codes.value(key, 0);
}

// A picture that KWin's ScreenShot2 writes to the pipe fd as it answers
// the call: as many bytes as its answer says, read meanwhile (the pipe holds
// less than a picture). The pending call keeps a copy of the pipe's write
// end, so the end of the picture is told by its size, not by the pipe's end.
QImage readPicture(int fd, QDBusPendingReply<QVariantMap> &reply, const QDeadlineTimer &deadline)
{
    QByteArray data;
    char chunk[65536];
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // The answer and the last bytes can come in either order, so the size is checked on each
        // turn, not just when the answer arrives.
        if (reply.isFinished()) {
            if (reply.isError())
                return QImage();
            const QVariantMap results = reply.value();
            const int width = results.value(QStringLiteral("width")).toInt();
            const int height = results.value(QStringLiteral("height")).toInt();
            const int stride = results.value(QStringLiteral("stride")).toInt();
            const auto format = QImage::Format(results.value(QStringLiteral("format")).toUInt());
            // A value missing from the answer reads as 0 and is turned away here.
            if (width <= 0 || height <= 0 || stride < width)
                return QImage();
            // An 800 by 600 picture with a stride of 3200 bytes is whole at 3200 * 600 = 1920000
            // bytes; with fewer, the loop goes on reading.
            if (data.size() >= stride * height) {
                return QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format)
                    .convertToFormat(QImage::Format_RGB32);
            }
        }
        pollfd ready{ fd, POLLIN, 0 };
        // The wait is at most 20 ms, because an answer that comes after the last byte makes
        // nothing readable on the pipe. On a timeout the loop goes round to look at the answer and
        // the deadline again.
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // An interrupted or momentarily empty read is tried again; another error gives up on the
        // picture.
        if (got < 0 && errno != EINTR && errno != EAGAIN)
            return QImage();
        if (got > 0)
            data.append(chunk, int(got));
    }
    return QImage();
}

// What a probe script prints to KWin's log, one line a window, then its end.
QByteArray probeScript(const QByteArray &mark)
{
    // The mark starts each printed line, so windows() can tell this probe's lines from the rest of
    // the log. It lands inside a JavaScript string in single quotes and so must not hold a quote
    // itself. Plasma 6 has windowList, Plasma 5 clientList. A line reads like "blobmere-probe-3
    // window 4211 800 0 800 600 1 1 0".
    return QByteArrayLiteral("var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                             "for (var i = 0; i < windows.length; ++i) {\n"
                             "    var w = windows[i];\n"
                             "    var g = w.frameGeometry;\n"
                             "    print('") + mark + QByteArrayLiteral(" window ' + w.pid + ' ' + g.x + ' ' + g.y + ' '\n"
                             "          + g.width + ' ' + g.height + ' ' + (w.fullScreen ? 1 : 0) + ' '\n"
                             "          + (w.skipTaskbar ? 1 : 0) + ' ' + (w.skipSwitcher ? 1 : 0));\n"
                             "}\n"
                             "print('") + mark + QByteArrayLiteral(" end');\n");
}

} // namespace

KWinSession::KWinSession(int outputCount, const QSize &outputSize)
    : CompositorSession(outputsOf(outputCount, outputSize))
{
    // An early return can leave bus or input null; sendInput, grab and the destructor check for
    // that.
    if (!failure.isEmpty())
        return;
    const QString program = work.filePath(QStringLiteral("kwin/kwin_wayland"));
    const QString inputTool = work.filePath(QStringLiteral("blobmere-fakeinput"));
    const QString dataHome = runtimeDir + QStringLiteral("/data");
    const QString entry = dataHome + QStringLiteral("/applications/blobmere-fakeinput.desktop");
    const QString config = work.filePath(QStringLiteral("bus.conf"));
    const QString busSocket = runtimeDir + QStringLiteral("/bus");
    QFile configFile(config);
    // The chain stops at its first failure and its order matters: the folder exists before KWin is
    // copied into it, and each copy before its permissions are set. Others may read and run the
    // copies because KWin and the tool run as the tests' account, not as the user who made the
    // files.
    if (!QDir(work.path()).mkdir(QStringLiteral("kwin"))
        || !QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), program)
        || !QFile::copy(builtPath(BLOBMERE_FAKEINPUT), inputTool)
        || !QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                               | QFileDevice::ExeOther)
        || !QFile::setPermissions(inputTool, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                 | QFileDevice::ExeOther)
        || !QDir().mkpath(QFileInfo(entry).path()) || !account.giveTo(dataHome, 0755)
        || !account.giveTo(QFileInfo(entry).path(), 0755)
        || !configFile.open(QIODevice::WriteOnly) || configFile.write(busConfig(busSocket)) < 0) {
        failure = QStringLiteral("cannot make KWin's files (is kwin-wayland installed?)");
        return;
    }
    // Closing writes out what is still buffered, before the daemon reads the file as another user,
    // hence also the read permission for others.
    configFile.close();
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QFile desktopEntry(entry);
    if (!desktopEntry.open(QIODevice::WriteOnly)
        || desktopEntry.write(QByteArrayLiteral("[Desktop Entry]\nType=Application\nName=Blobmere tests' input\n"
                                                "NoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"
                                                "Exec=") + QFile::encodeName(inputTool) + '\n') < 0) {
        failure = QStringLiteral("cannot write the input tool's desktop entry");
        return;
    }
    // The entry must be complete on disk before KWin starts and looks for it.
    desktopEntry.close();
    account.giveTo(entry, 0644);

    // The bus daemon, as the account, on a socket in its runtime folder.
    busAddress = QStringLiteral("unix:path=") + busSocket;
    // Shared by the daemon, KWin and the input tool. XDG_DATA_HOME is what leads KWin to the
    // desktop entry written above, in the applications folder below it.
    const QStringList base{ QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
                            QStringLiteral("XDG_RUNTIME_DIR=") + runtimeDir, QStringLiteral("HOME=") + runtimeDir,
                            QStringLiteral("XDG_DATA_HOME=") + dataHome, QStringLiteral("LANG=C.UTF-8") };
    ChildProcess *daemon = startHelper(Role::Server, QStringLiteral("dbus-daemon"),
                                       { QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config },
                                       base, true);
    // One minute for the daemon's socket, KWin's socket and the screenshot interface together:
    // time spent on one is gone for the next.
    QDeadlineTimer deadline(60000);
    // The socket's file appearing is the sign that the daemon listens. If the daemon exits first
    // the wait ends early, and the failed connection below reports it.
    while (!deadline.hasExpired() && daemon->state() == QProcess::Running && !QFile::exists(busSocket))
        QTest::qWait(50);
    // Qt keeps connections by name and returns the existing one for a name already in use, so the
    // object's address keeps two living sessions on their own buses.
    bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        busAddress, QStringLiteral("blobmere-kwin-%1").arg(quintptr(this))));
    if (!bus->isConnected()) {
        failure = QStringLiteral("the session bus did not come: ") + bus->lastError().message();
        return;
    }

    // The screenshot interface answers any client, as in KWin's own tests.
    const QStringList environment = QStringList(base)
        << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + busAddress
        << QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1");
    // Width and height are those of one output, not of the layout: two outputs of 800 by 600 are
    // asked for as 800, 600 and a count of 2.
    if (!startCompositor(program,
                         { QStringLiteral("--virtual"), QStringLiteral("--width"),
                           QString::number(outputSize.width()), QStringLiteral("--height"),
                           QString::number(outputSize.height()), QStringLiteral("--output-count"),
                           QString::number(outputCount), QStringLiteral("--socket"),
                           QStringLiteral("wayland-blobmere"), QStringLiteral("--no-lockscreen"),
                           QStringLiteral("--no-global-shortcuts") },
                         environment, true)
        || !waitForSocket(deadline))
        return;
    // Up once its screenshot interface is on the bus and the fake input
    // moves the pointer.
    while (!deadline.hasExpired() && isRunning()) {
        // Reading a property changes nothing in KWin, so it can be repeated. An error, such as the
        // service not being on the bus yet, means another try in 100 ms. Running out of time is
        // not reported here; the pointer move below decides.
        const QDBusMessage answer = bus->call(QDBusMessage::createMethodCall(
            kwinService, QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get")) << QStringLiteral("org.kde.KWin.ScreenShot2") << QStringLiteral("Version"));
        if (answer.type() == QDBusMessage::ReplyMessage)
            break;
        QTest::qWait(100);
    }
    // The input tool runs as the account too: KWin reads which program a
    // client is from its /proc entry, which only its own user may.
    input = startHelper(Role::Client, inputTool,
                        { QString::number(layoutRect().width()), QString::number(layoutRect().height()) },
                        QStringList(base) << QStringLiteral("WAYLAND_DISPLAY=") + socket, true);
    // This first order tests the whole way through the tool to KWin, as its "ok" follows a
    // roundtrip. It also leaves the pointer at a known place, the layout's centre, which matters
    // because grab includes the cursor.
    if (!isRunning() || !movePointer(layoutRect().center())) {
        failure = QStringLiteral("KWin did not come up: ") + QString::fromLocal8Bit(compositorOutput());
        return;
    }
}

KWinSession::~KWinSession()
{
    stop();
    // Otherwise Qt would keep the connection under its name, and a later session at the same
    // address would be handed this one's dead bus.
    if (bus)
        QDBusConnection::disconnectFromBus(bus->name());
}

QStringList KWinSession::clientEnvironment() const
{
    return CompositorSession::clientEnvironment() << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + busAddress;
}

QStringList KWinSession::saverEnvironment() const
{
    return CompositorSession::saverEnvironment() << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + busAddress
                                                 << QStringLiteral("XDG_CURRENT_DESKTOP=KDE");
}

bool KWinSession::sendInput(const QByteArray &line) const
{
    // The line must end in a newline: the tool reads whole lines and compares "click" with its
    // newline.
    if (!input || input->write(line) != line.size())
        return false;
    // A wait can end with part of a line, hence the loop; the ten seconds are for each wait, not
    // for the whole. After a refused order the tool exits without an "ok", so the wait fails and
    // the order counts as not taken.
    while (!input->canReadLine()) {
        if (!input->waitForReadyRead(10000))
            return false;
    }
    return input->readLine() == "ok\n";
}

bool KWinSession::pressKey(const QString &key) const
{
    // "Return" is sent as "key 28".
    return keyCode(key) > 0 && sendInput(QByteArrayLiteral("key ") + QByteArray::number(keyCode(key)) + '\n');
}

bool KWinSession::movePointer(const QPoint &layoutPosition)
{
    return sendInput(QStringLiteral("move %1 %2\n").arg(layoutPosition.x()).arg(layoutPosition.y()).toLatin1());
}

QImage KWinSession::grab(const QRect &rect) const
{
    int fds[2];
    // The bus is checked first, so no pipe is opened without one. O_CLOEXEC keeps the pipe's ends
    // out of programs the test starts meanwhile.
    if (!bus || ::pipe2(fds, O_CLOEXEC) != 0)
        return QImage();
    QDBusPendingReply<QVariantMap> reply;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/org/kde/KWin/ScreenShot2"),
                                                           QStringLiteral("org.kde.KWin.ScreenShot2"),
                                                           QStringLiteral("CaptureArea"));
        const QVariantMap options{ { QStringLiteral("include-cursor"), true },
                                   { QStringLiteral("native-resolution"), true } };
        // D-Bus matches arguments by exact type: x and y are signed, width and height unsigned,
        // hence the casts. QDBusUnixFileDescriptor duplicates the descriptor it is given, so
        // closing fds[1] afterwards does not take the write end from the call.
        call << rect.x() << rect.y() << uint(rect.width()) << uint(rect.height()) << options
             << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        reply = bus->asyncCall(call, 10000);
        ::close(fds[1]);
    }
    const QImage picture = readPicture(fds[0], reply, QDeadlineTimer(10000));
    ::close(fds[0]);
    return picture;
}

QRgb KWinSession::desktopColour() const
{
    // KWin alone, without Plasma's shell, shows no wallpaper.
    return qRgb(0, 0, 0);
}

bool KWinSession::scriptLoaded(const QString &name) const
{
    const QDBusMessage answer = bus->call(QDBusMessage::createMethodCall(
        kwinService, QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
        QStringLiteral("isScriptLoaded")) << name);
    // An error answer counts as not loaded, just like a plain false.
    return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
}

QList<KWinSession::Window> KWinSession::windows(QString *why) const
{
    QString failed;
    // With no why given the text goes to a local string, so the failures below need not test the
    // pointer.
    QString &reason = why ? *why : failed;
    // The log keeps the lines of earlier probes, so each call takes a new number.
    const QByteArray mark = "blobmere-probe-" + QByteArray::number(++probes);
    const QString name = QString::fromLatin1(mark);
    const QString file = work.filePath(name + QStringLiteral(".js"));
    QFile script(file);
    if (!script.open(QIODevice::WriteOnly) || script.write(probeScript(mark)) < 0) {
        reason = QStringLiteral("cannot write the probe script");
        return {};
    }
    script.close();
    // KWin opens the script by its path, as the tests' account, so others must be able to read it.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QDBusMessage loaded = bus->call(QDBusMessage::createMethodCall(
        kwinService, QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
        QStringLiteral("loadScript")) << file << name);
    // KWin answers with the script's number, or a negative one when it did not take the script.
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().value(0).toInt() < 0) {
        reason = QStringLiteral("KWin did not load the probe: ") + loaded.errorMessage();
        return {};
    }
    // Plasma 5 has a loaded script at /ID.
    bus->call(QDBusMessage::createMethodCall(kwinService, QStringLiteral("/%1").arg(loaded.arguments().value(0).toInt()),
                                             QStringLiteral("org.kde.kwin.Script"), QStringLiteral("run")));
    // The space after the number keeps probe 1 from matching the lines of probe 11.
    const QByteArray end = mark + " end";
    // The result is dropped on purpose: the script has to be unloaded whether or not it printed,
    // and the log is checked again after that.
    static_cast<void>(QTest::qWaitFor([this, &end] { return compositorOutput().contains(end); }, 10000));
    bus->call(QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"),
                                             QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"))
              << name);
    const QByteArray log = compositorOutput();
    if (!log.contains(end)) {
        reason = QStringLiteral("the probe printed nothing");
        return {};
    }
    QList<Window> found;
    const QByteArray prefix = mark + " window ";
    for (const QByteArray &line : log.split('\n')) {
        // The mark is searched for within the line, as the log may put text of its own before what
        // a script prints.
        const int at = line.indexOf(prefix);
        if (at < 0)
            continue;
        // What follows the prefix in "4211 800 0 800 600 1 1 0" gives eight fields: pid 4211, a
        // window 800 by 600 at 800, 0, full screen, left out of the taskbar but not of the
        // switcher.
        const QList<QByteArray> f = line.mid(at + prefix.size()).trimmed().split(' ');
        if (f.size() != 8)
            continue;
        found.append({ f.at(0).toLongLong(),
                       QRect(int(f.at(1).toDouble()), int(f.at(2).toDouble()), int(f.at(3).toDouble()),
                             int(f.at(4).toDouble())),
                       f.at(5) == "1", f.at(6) == "1", f.at(7) == "1" });
    }
    // An empty list is also the right answer when KWin has no windows. The reason is written on
    // failure alone, so a caller tells the two apart by passing an empty why.
    return found;
}
