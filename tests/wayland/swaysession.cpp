#include "swaysession.h"

#include "common/environmententries.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

namespace {

bool processExists(qint64 pid)
{
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

} // namespace

SwaySession::SwaySession(const QList<QSize> &outputs)
    : sizes(outputs)
{
    if (!account.error().isEmpty()) {
        failure = account.error();
        return;
    }
    // The compositor's user reads its configuration in the work folder and
    // owns its runtime folder; clients get a runtime folder of their own.
    runtimeDir = work.filePath(QStringLiteral("runtime"));
    clientRuntimeDir = work.filePath(QStringLiteral("client-runtime"));
    const QString config = work.filePath(QStringLiteral("config"));
    QFile file(config);
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("runtime"))
        || !QDir(work.path()).mkdir(QStringLiteral("client-runtime"))
        || !file.open(QIODevice::WriteOnly)) {
        failure = QStringLiteral("cannot make the compositor's files");
        return;
    }
    int x = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        file.write(QStringLiteral("output HEADLESS-%1 resolution %2x%3 position %4 0\n")
                       .arg(i + 1).arg(sizes.at(i).width()).arg(sizes.at(i).height()).arg(x)
                       .toUtf8());
        x += sizes.at(i).width();
    }
    // No X server; dialogs at their own size, however small the outputs.
    file.write("xwayland disable\nfloating_maximum_size -1 x -1\n");
    file.close();
    if (!QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                   | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                   | QFileDevice::ExeGroup)
        || !QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadOther | QFileDevice::ReadGroup)
        || !account.giveTo(runtimeDir, 0700)
        || !QFile::setPermissions(clientRuntimeDir, QFileDevice::ReadOwner
                                      | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        failure = QStringLiteral("cannot hand the compositor its files");
        return;
    }

    const QStringList environment{
        QStringLiteral("PATH=/usr/local/bin:/usr/bin:/bin"),
        QStringLiteral("XDG_RUNTIME_DIR=") + runtimeDir,
        QStringLiteral("WLR_BACKENDS=headless"),
        QStringLiteral("WLR_RENDERER=pixman"),
        QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1"),
        QStringLiteral("WLR_HEADLESS_OUTPUTS=%1").arg(sizes.size()),
        QStringLiteral("LANG=C.UTF-8"),
    };
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    // No direct scan-out: sway would hand a full-screen window's buffers to
    // an output that has no cursor on it as they are, and grim's picture of
    // that output would then keep the first frame while the window goes on
    // drawing. Composited, every output's picture is what it shows.
    compositor.start(account.program(),
                     account.arguments(environment, { QStringLiteral("sway"), QStringLiteral("-D"),
                                                      QStringLiteral("noscanout"), QStringLiteral("-c"), config }));
    if (!compositor.waitForStarted(10000)) {
        failure = QStringLiteral("sway did not start: ") + compositor.errorString();
        return;
    }

    // Its two sockets appear in its runtime folder once it runs; it answers
    // swaymsg once its outputs are set up.
    QDeadlineTimer deadline(30000);
    QDir runtime(runtimeDir);
    bool up = false;
    while (!deadline.hasExpired() && compositor.state() == QProcess::Running) {
        const QStringList sockets = runtime.entryList({ QStringLiteral("wayland-*") },
                                                      QDir::System);
        const QStringList ipc = runtime.entryList({ QStringLiteral("sway-ipc.*.sock") },
                                                  QDir::System);
        if (!sockets.isEmpty() && !ipc.isEmpty()) {
            socket = runtime.filePath(sockets.first());
            ipcSocket = runtime.filePath(ipc.first());
            QByteArray outputs;
            if (runClient(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_outputs") },
                          &outputs) == 0
                && outputs.count("HEADLESS-") >= sizes.size()) {
                up = true;
                break;
            }
        }
        QTest::qWait(100);
    }
    if (!up) {
        failure = QStringLiteral("sway did not come up: ") + QString::fromLocal8Bit(compositor.readAll());
        socket.clear();
        return;
    }

    // Without a keyboard the seat offers clients none: a client then asks
    // for one only when the first key's keyboard appears, and that key,
    // sent before a busy client has asked, reaches no keyboard of its. The
    // session's own keyboard is a wtype that waits a day before pressing
    // nothing; each key pressed comes from a wtype of its own beside it.
    keyboard.setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(), clientEnvironment()));
    keyboard.start(QStringLiteral("wtype"), { QStringLiteral("-s"), QStringLiteral("86400000") });
    keyboard.waitForStarted(10000);
    QByteArray inputs;
    while (!deadline.hasExpired() && keyboard.state() == QProcess::Running) {
        if (runClient(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_inputs") }, &inputs)
                == 0
            && inputs.contains("\"keyboard\""))
            return;
        QTest::qWait(100);
    }
    failure = QStringLiteral("the session's keyboard did not come: ") + QString::fromLocal8Bit(inputs);
}

SwaySession::~SwaySession()
{
    stop();
}

bool SwaySession::isRunning() const
{
    return compositor.state() == QProcess::Running;
}

qint64 SwaySession::pid() const
{
    return compositor.processId();
}

QStringList SwaySession::clientEnvironment() const
{
    return { QStringLiteral("WAYLAND_DISPLAY=") + socket,
             QStringLiteral("SWAYSOCK=") + ipcSocket,
             QStringLiteral("XDG_RUNTIME_DIR=") + clientRuntimeDir,
             QStringLiteral("DISPLAY") };
}

QStringList SwaySession::saverEnvironment() const
{
    return clientEnvironment() << QStringLiteral("XDG_SESSION_TYPE=wayland") << QStringLiteral("QT_QPA_PLATFORM");
}

bool SwaySession::pressKey(const QString &key) const
{
    // The clients have a keyboard of the session's: wtype's keymap reaches
    // them before its key.
    return runClient(QStringLiteral("wtype"), { QStringLiteral("-k"), key }) == 0;
}

QRect SwaySession::outputRect(int index) const
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += sizes.at(i).width();
    return QRect(QPoint(x, 0), sizes.at(index));
}

QRect SwaySession::layoutRect() const
{
    QRect layout;
    for (int i = 0; i < sizes.size(); ++i)
        layout |= outputRect(i);
    return layout;
}

int SwaySession::runClient(const QString &program, const QStringList &arguments,
                           QByteArray *output, int timeoutMs) const
{
    ChildProcess client;
    client.setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(), clientEnvironment()));
    client.start(program, arguments);
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = client.readAllStandardOutput();
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

QImage SwaySession::grab(const QRect &rect) const
{
    const QString file = work.filePath(QStringLiteral("grab.png"));
    QFile::remove(file);
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    if (runClient(QStringLiteral("grim"), { QStringLiteral("-g"), geometry, file }) != 0)
        return QImage();
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QByteArray SwaySession::tree() const
{
    QByteArray json;
    runClient(QStringLiteral("swaymsg"), { QStringLiteral("-r"), QStringLiteral("-t"),
                                           QStringLiteral("get_tree") }, &json);
    return json;
}

QList<qint64> SwaySession::childrenOfCompositor() const
{
    QList<qint64> children;
    const qint64 parent = compositor.processId();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, the rest not.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

bool SwaySession::stop()
{
    keyboard.kill();
    keyboard.waitForFinished(5000);
    if (compositor.state() == QProcess::NotRunning)
        return true;
    // setpriv runs sway in its own place, so sway is the process started here.
    const QList<qint64> children = childrenOfCompositor();
    compositor.terminate();
    if (!compositor.waitForFinished(10000)) {
        compositor.kill();
        compositor.waitForFinished(5000);
    }
    for (qint64 child : children) {
        if (processExists(child)) {
            ::kill(pid_t(child), SIGKILL);
            return false;
        }
    }
    return compositor.state() == QProcess::NotRunning;
}
