#include "swaysession.h"

#include "virtualpointer.h"
#include "wlpixels.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

QRect rectOf(const QJsonObject &node)
{
    const QJsonObject r = node.value(QLatin1String("rect")).toObject();
    return QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                 r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt());
}

bool leftOf(const QRect &a, const QRect &b)
{
    return a.x() < b.x();
}

// The windows the compositor shows, wherever they are in its tree.
void collectWindows(const QJsonObject &node, QList<SwaySession::Window> *windows)
{
    if (node.contains(QLatin1String("app_id")) && !node.value(QLatin1String("app_id")).isNull()) {
        windows->append({ node.value(QLatin1String("app_id")).toString(), rectOf(node),
                          node.value(QLatin1String("fullscreen_mode")).toInt(),
                          node.value(QLatin1String("focused")).toBool() });
    }
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            collectWindows(child.toObject(), windows);
    }
}

QString focusedIn(const QJsonObject &node)
{
    if (node.value(QLatin1String("focused")).toBool()) {
        return QStringLiteral("%1 \"%2\" (%3)")
            .arg(node.value(QLatin1String("type")).toString(),
                 node.value(QLatin1String("name")).toString(),
                 node.value(QLatin1String("app_id")).toString());
    }
    for (const char *key : { "nodes", "floating_nodes" }) {
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray()) {
            const QString found = focusedIn(child.toObject());
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

} // namespace

SwaySession::SwaySession(const QList<QSize> &outputs)
    : CompositorSession(outputs)
{
    if (!failure.isEmpty())
        return;
    const QString config = work.filePath(QStringLiteral("config"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        failure = QStringLiteral("cannot make the compositor's files");
        return;
    }
    for (int i = 0; i < sizes.size(); ++i) {
        const QRect rect = outputRect(i);
        file.write(QStringLiteral("output HEADLESS-%1 resolution %2x%3 position %4 0\n")
                       .arg(i + 1).arg(rect.width()).arg(rect.height()).arg(rect.x())
                       .toUtf8());
    }
    // No X server; dialogs at their own size, however small the outputs.
    file.write("xwayland disable\nfloating_maximum_size -1 x -1\n");
    file.close();
    if (!QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ReadOther | QFileDevice::ReadGroup)) {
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
    // No direct scan-out: sway would hand a full-screen window's buffers to
    // an output that has no cursor on it as they are, and grim's picture of
    // that output would then keep the first frame while the window goes on
    // drawing. Composited, every output's picture is what it shows.
    if (!startCompositor(QStringLiteral("sway"), { QStringLiteral("-D"), QStringLiteral("noscanout"),
                                                   QStringLiteral("-c"), config },
                         environment, true))
        return;

    // Its two sockets appear in its runtime folder once it runs; it answers
    // swaymsg once its outputs are set up.
    QDeadlineTimer deadline(30000);
    const QDir runtime(runtimeDir);
    bool up = false;
    while (!deadline.hasExpired() && isRunning() && !up) {
        const QStringList ipc = runtime.entryList({ QStringLiteral("sway-ipc.*.sock") }, QDir::System);
        if (waitForSocket(deadline) && !ipc.isEmpty()) {
            ipcSocket = runtime.filePath(ipc.first());
            QByteArray answer;
            up = runClient(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_outputs") },
                           &answer) == 0
                && answer.count("HEADLESS-") >= sizes.size();
        }
        if (!up)
            QTest::qWait(100);
    }
    if (!up) {
        failure = QStringLiteral("sway did not come up: ") + QString::fromLocal8Bit(compositorOutput());
        socket.clear();
        return;
    }
    failure.clear();

    // Without a keyboard the seat offers clients none: a client then asks
    // for one only when the first key's keyboard appears, and that key,
    // sent before a busy client has asked, reaches no keyboard of its. The
    // session's own keyboard is a wtype that waits a day before pressing
    // nothing; each key pressed comes from a wtype of its own beside it.
    keyboard = startHelper(Role::Client, QStringLiteral("wtype"), { QStringLiteral("-s"), QStringLiteral("86400000") },
                           clientEnvironment(), false);
    QByteArray inputs;
    while (!deadline.hasExpired() && keyboard->state() == QProcess::Running) {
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
    pointer.reset();
    stop();
}

QStringList SwaySession::clientEnvironment() const
{
    return CompositorSession::clientEnvironment() << QStringLiteral("SWAYSOCK=") + ipcSocket;
}

bool SwaySession::pressKey(const QString &key) const
{
    // The clients have a keyboard of the session's: wtype's keymap reaches
    // them before its key.
    return runClient(QStringLiteral("wtype"), { QStringLiteral("-k"), key }) == 0;
}

bool SwaySession::movePointer(const QPoint &layoutPosition)
{
    if (!pointer)
        pointer = std::make_unique<VirtualPointer>(*this);
    return pointer->moveTo(layoutPosition);
}

QImage SwaySession::grab(const QRect &rect) const
{
    const QString file = work.filePath(QStringLiteral("grab.png"));
    // The same file serves each grab; without the removal, an earlier picture could be taken for a
    // new one.
    QFile::remove(file);
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    if (runClient(QStringLiteral("grim"), { QStringLiteral("-g"), geometry, file }) != 0)
        return QImage();
    // One fixed pixel format lets callers compare two grabs with == and have only the picture
    // decide.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

QRgb SwaySession::desktopColour() const
{
    return wlpixels::desktopGrey;
}

QByteArray SwaySession::tree() const
{
    QByteArray json;
    // The exit code is not looked at: if swaymsg does not end in time, the result is empty and
    // parses as a tree without windows.
    runClient(QStringLiteral("swaymsg"), { QStringLiteral("-r"), QStringLiteral("-t"),
                                           QStringLiteral("get_tree") }, &json);
    return json;
}

QList<SwaySession::Window> SwaySession::windows() const
{
    QList<Window> found;
    collectWindows(QJsonDocument::fromJson(tree()).object(), &found);
    return found;
}

QList<QRect> SwaySession::saverWindows() const
{
    QList<QRect> rects;
    for (const Window &window : windows()) {
        if (window.appId == QLatin1String("Blobmere"))
            rects.append(window.rect);
    }
    std::sort(rects.begin(), rects.end(), leftOf);
    return rects;
}

bool SwaySession::saverHasKeyboard() const
{
    const QList<Window> all = windows();
    return std::any_of(all.begin(), all.end(), [](const Window &window) {
        return window.appId == QLatin1String("Blobmere") && window.focused;
    });
}

QString SwaySession::focusedNode() const
{
    return focusedIn(QJsonDocument::fromJson(tree()).object());
}

QList<QRect> SwaySession::outputsShowing() const
{
    QByteArray json;
    runClient(QStringLiteral("swaymsg"), { QStringLiteral("-r"), QStringLiteral("-t"),
                                           QStringLiteral("get_outputs") }, &json);
    QList<QRect> rects;
    for (const QJsonValue output : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = output.toObject();
        if (o.value(QLatin1String("active")).toBool() && o.value(QLatin1String("dpms")).toBool())
            rects.append(rectOf(o));
    }
    std::sort(rects.begin(), rects.end(), leftOf);
    return rects;
}
