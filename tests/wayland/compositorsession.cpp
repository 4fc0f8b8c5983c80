/*
 * Runs a compositor process in temporary folders, gives clients the environment that leads them to
 * it, and ends it together with its helpers. The constructor only prepares the folders;
 * startCompositor() and then waitForSocket() must follow, since the latter sets the socket path
 * that clientEnvironment() hands out. Setup steps that fail leave their reason in one shared
 * string. Shutdown reads /proc, so that direct children of the ended processes are accounted for
 * too.
 */
#include "compositorsession.h"

#include "common/environmententries.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

// True while the process runs: not once it has ended, even before its new
// parent has collected it.
bool processExists(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the name in parentheses, and the name may itself hold a ')', hence
    // the last one: "42 (a) b) Z 7" leaves "Z 7", a zombie, which counts as ended.
    return !line.mid(line.lastIndexOf(')') + 2).startsWith('Z');
}

} // namespace

CompositorSession::CompositorSession(const QList<QSize> &outputs)
    : sizes(outputs)
{
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    if (!account.error().isEmpty()) {
        failure = account.error();
        return;
    }
    // The compositor's user owns its runtime folder and reads what the work
    // folder holds; clients get a runtime folder of their own.
    runtimeDir = work.filePath(QStringLiteral("runtime"));
    clientRuntimeDir = work.filePath(QStringLiteral("client-runtime"));
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("runtime"))
        || !QDir(work.path()).mkdir(QStringLiteral("client-runtime"))) {
        failure = QStringLiteral("cannot make the compositor's folders");
        return;
    }
    // QTemporaryDir makes its folder for the owner alone, so others need search rights here before
    // the account can reach its runtime folder inside. Both runtime folders stay closed to other
    // users.
    if (!QFile::setPermissions(work.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                   | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                   | QFileDevice::ExeGroup)
        || !account.giveTo(runtimeDir, 0700)
        || !QFile::setPermissions(clientRuntimeDir, QFileDevice::ReadOwner
                                      | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        failure = QStringLiteral("cannot hand the compositor its folders");
}

QList<QSize> CompositorSession::outputsOf(int count, const QSize &size)
{
    QList<QSize> outputs;
    for (int i = 0; i < count; ++i)
        outputs.append(size);
    return outputs;
}

CompositorSession::~CompositorSession()
{
    stop();
}

bool CompositorSession::isRunning() const
{
    return compositor.state() == QProcess::Running;
}

qint64 CompositorSession::pid() const
{
    return compositor.processId();
}

QStringList CompositorSession::clientEnvironment() const
{
    // The socket is a full path, which libwayland takes as it is; a bare name would be looked up
    // in XDG_RUNTIME_DIR, which for clients is a different folder.
    return { QStringLiteral("WAYLAND_DISPLAY=") + socket,
             QStringLiteral("XDG_RUNTIME_DIR=") + clientRuntimeDir,
             QStringLiteral("DISPLAY") };
}

QStringList CompositorSession::saverEnvironment() const
{
    return clientEnvironment() << QStringLiteral("XDG_SESSION_TYPE=wayland") << QStringLiteral("QT_QPA_PLATFORM");
}

QRect CompositorSession::outputRect(int index) const
{
    // With widths 800 and 1024, index 1 starts at x = 800. The index must be within the sizes
    // given.
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += sizes.at(i).width();
    return QRect(QPoint(x, 0), sizes.at(index));
}

QRect CompositorSession::layoutRect() const
{
    QRect layout;
    for (int i = 0; i < sizes.size(); ++i)
        layout |= outputRect(i);
    return layout;
}

int CompositorSession::runClient(const QString &program, const QStringList &arguments,
                                 QByteArray *output, int timeoutMs) const
{
    ChildProcess client;
    client.setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(), clientEnvironment()));
    client.start(program, arguments);
    // Also false when the program could not start, so that gives -1 as a timeout does, with
    // *output left untouched. A crash gives -1 too, further down.
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished(5000);
        return -1;
    }
    if (output)
        *output = client.readAllStandardOutput();
    return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
}

bool CompositorSession::startCompositor(const QString &program, const QStringList &arguments,
                                        const QStringList &environment, bool asAccount)
{
    if (asAccount) {
        // setpriv and env run the program in their own place: the process
        // started here is the compositor.
        compositor.start(account.program(), account.arguments(environment, QStringList(program) << arguments));
    } else {
        // Starts from an empty environment, unlike runClient(), so that the variables of the
        // test's own session do not reach the compositor.
        compositor.setProcessEnvironment(withEntries(QProcessEnvironment(), environment));
        compositor.start(program, arguments);
    }
    if (!compositor.waitForStarted(10000)) {
        failure = program + QStringLiteral(" did not start: ") + compositor.errorString();
        return false;
    }
    return true;
}

bool CompositorSession::waitForSocket(const QDeadlineTimer &deadline)
{
    const QDir runtime(runtimeDir);
    while (!deadline.hasExpired() && isRunning()) {
        // QDir::System lists sockets; without QDir::Files the regular file wayland-0.lock beside
        // wayland-0 is left out, though it matches the pattern.
        const QStringList sockets = runtime.entryList({ QStringLiteral("wayland-*") }, QDir::System);
        if (!sockets.isEmpty()) {
            socket = runtime.filePath(sockets.first());
            return true;
        }
        // Runs the event loop, through which QProcess learns that the compositor has ended and
        // isRunning() turns false.
        QTest::qWait(100);
    }
    failure = QStringLiteral("the compositor made no socket: ") + QString::fromLocal8Bit(compositorOutput());
    return false;
}

ChildProcess *CompositorSession::startHelper(Role role, const QString &program, const QStringList &arguments,
                                             const QStringList &environment, bool asAccount)
{
    // Stored before it starts, so stop() covers it whatever happens next. The session keeps
    // ownership, and the returned pointer survives growth of the vector because only the
    // unique_ptr moves.
    helpers.push_back({ role, std::make_unique<ChildProcess>() });
    ChildProcess *process = helpers.back().process.get();
    if (asAccount) {
        process->start(account.program(), account.arguments(environment, QStringList(program) << arguments));
    } else {
        process->setProcessEnvironment(withEntries(QProcessEnvironment::systemEnvironment(), environment));
        process->start(program, arguments);
    }
    if (!process->waitForStarted(10000))
        failure = program + QStringLiteral(" did not start: ") + process->errorString();
    return process;
}

QByteArray CompositorSession::compositorOutput() const
{
    // readAll() empties the process's buffer, so the pieces are gathered here and a later call
    // still returns the earlier text.
    output += compositor.readAll();
    return output;
}

QList<qint64> CompositorSession::childrenOf(qint64 parent) const
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, the rest not.
        const QByteArray line = stat.readAll();
        // For "42 (my app) S 7 42" the fields are "S", "7" and "42", so index 1 is the parent.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.append(entry.toLongLong());
    }
    return children;
}

bool CompositorSession::endProcess(ChildProcess *process) const
{
    if (process->state() == QProcess::NotRunning)
        return true;
    // setpriv and env run the program in their own place, so the process
    // started is the program; what it started must end with it.
    const QList<qint64> children = childrenOf(process->processId());
    // The children had to be listed before this: orphans get a new parent, after which
    // childrenOf() would miss them.
    process->terminate();
    if (!process->waitForFinished(10000)) {
        process->kill();
        process->waitForFinished(5000);
    }
    // Its clients end as their connection breaks, within moments.
    static_cast<void>(QTest::qWaitFor([&children] {
        return std::none_of(children.begin(), children.end(), processExists);
    }, 5000));
    bool gone = process->state() == QProcess::NotRunning;
    for (qint64 child : children) {
        // A child that outlasts the wait is killed, yet the result turns false: the caller learns
        // that it did not go by itself.
        if (processExists(child)) {
            ::kill(pid_t(child), SIGKILL);
            gone = false;
        }
    }
    return gone;
}

bool CompositorSession::stop()
{
    bool gone = true;
    // Newest first, so a helper ends before those started ahead of it. endProcess() stands left of
    // && to run even after an earlier failure. Processes already ended are passed over, so the
    // destructor may follow an explicit stop().
    for (auto helper = helpers.rbegin(); helper != helpers.rend(); ++helper) {
        if (helper->role == Role::Client)
            gone = endProcess(helper->process.get()) && gone;
    }
    compositorOutput();
    gone = endProcess(&compositor) && gone;
    for (auto helper = helpers.rbegin(); helper != helpers.rend(); ++helper) {
        if (helper->role == Role::Server)
            gone = endProcess(helper->process.get()) && gone;
    }
    return gone;
}
