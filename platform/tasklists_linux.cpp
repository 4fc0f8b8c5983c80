#include "platform/tasklists.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QGuiApplication>
#include <QObject>
#include <QTemporaryFile>

namespace tasklists {

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
const QString scriptingPath = QStringLiteral("/Scripting");
const QString scriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
// One name for every run: a script left loaded by a saver that was killed
// is unloaded by the next one before it loads its own.
const QString scriptName = QStringLiteral("blobmere-show");

// Plasma on Wayland with a session bus: Plasma's session names itself KDE
// in XDG_CURRENT_DESKTOP. Without DBUS_SESSION_BUS_ADDRESS, Qt's D-Bus
// would start a bus daemon of its own that outlives the saver.
bool onPlasmaWayland()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    return qgetenv("XDG_CURRENT_DESKTOP").split(':').contains("KDE");
}

// A KWin script (its JavaScript API of Plasma 5 and of Plasma 6) that takes
// the windows of process pid out of the taskbar, the pager and the task
// switcher: those there now and those that come while it is loaded.
QByteArray scriptFor(qint64 pid)
{
    return QByteArrayLiteral("(function () {\n"
                             "    var pid = ") + QByteArray::number(pid) + QByteArrayLiteral(";\n"
                             "    function keepOut(window) {\n"
                             "        if (window.pid !== pid)\n"
                             "            return;\n"
                             "        window.skipTaskbar = true;\n"
                             "        window.skipPager = true;\n"
                             "        window.skipSwitcher = true;\n"
                             "    }\n"
                             "    var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                             "    for (var i = 0; i < windows.length; ++i)\n"
                             "        keepOut(windows[i]);\n"
                             "    (workspace.windowAdded || workspace.clientAdded).connect(keepOut);\n"
                             "})();\n");
}

QDBusMessage scriptingCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kwinService, scriptingPath, scriptingInterface, method);
    call.setArguments(arguments);
    return call;
}

// The script, loaded and run in KWin without waiting for its answers, and
// unloaded as the application's event loop ends. KWin reads the file only
// as it runs the script, so the file stays until KWin has run it; KWin,
// which may run as another user than a saver started by root, must be able
// to read it (it holds nothing but this process's id).
class KWinScript : public QObject
{
public:
    explicit KWinScript(QObject *parent)
        : QObject(parent), file(QDir::tempPath() + QStringLiteral("/blobmere-kwin-XXXXXX.js"))
    {
        if (!file.open() || file.write(scriptFor(QCoreApplication::applicationPid())) < 0 || !file.flush()
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther))
            return;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { unload(); });
        whenAnswered(bus.asyncCall(scriptingCall(QStringLiteral("unloadScript"), { scriptName })),
                     [this](const QDBusMessage &) { load(); });
    }

private:
    template <typename Then>
    void whenAnswered(const QDBusPendingCall &call, Then then)
    {
        auto *watcher = new QDBusPendingCallWatcher(call, this);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then] {
            watcher->deleteLater();
            then(watcher->reply());
        });
    }

    void load()
    {
        whenAnswered(bus.asyncCall(scriptingCall(QStringLiteral("loadScript"), { file.fileName(), scriptName })),
                     [this](const QDBusMessage &reply) {
                         const QVariantList values = reply.arguments();
                         if (reply.type() != QDBusMessage::ReplyMessage || values.isEmpty()
                             || values.first().toInt() < 0)
                             return;
                         run(values.first().toInt());
                     });
    }

    // Plasma 5 puts a loaded script at /ID, Plasma 6 at /Scripting/ScriptID;
    // the other path answers that there is no such object. KWin answers run
    // once it has read and run the script: the file has done its work.
    void run(int id)
    {
        loaded = true;
        for (const QString &path : { QStringLiteral("/%1").arg(id), QStringLiteral("/Scripting/Script%1").arg(id) }) {
            whenAnswered(bus.asyncCall(QDBusMessage::createMethodCall(kwinService, path,
                                                                      QStringLiteral("org.kde.kwin.Script"),
                                                                      QStringLiteral("run"))),
                         [this](const QDBusMessage &reply) {
                             if (reply.type() == QDBusMessage::ReplyMessage)
                                 file.remove();
                         });
        }
    }

    void unload()
    {
        if (loaded)
            bus.call(scriptingCall(QStringLiteral("unloadScript"), { scriptName }), QDBus::Block, 1000);
        loaded = false;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    QTemporaryFile file;
    bool loaded = false;
};

} // namespace

void keepOut(QWidget *)
{
    // One script covers every window of the process, those made later too.
    static bool asked = false;
    if (asked || !qApp)
        return;
    asked = true;
    if (onPlasmaWayland())
        new KWinScript(qApp);
}

} // namespace tasklists
