#ifndef SWAYSESSION_H
#define SWAYSESSION_H

#include "common/childprocess.h"
#include "common/testaccount.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

// A headless sway (wlroots) with outputs of the given sizes side by side,
// left to right, HEADLESS-1 first: a Wayland desktop without screens, and
// with one keyboard, there from the start as on any desktop: a virtual one
// of wtype's that presses nothing. Sway refuses root, so it runs as the tests' own user;
// clients (the saver, grim, wtype) run as the test does, on its socket.
// The compositor never outlives the object.
class SwaySession
{
public:
    explicit SwaySession(const QList<QSize> &outputs);
    ~SwaySession();

    // Empty once the compositor answers; otherwise why it does not.
    QString error() const { return failure; }
    bool isRunning() const;
    qint64 pid() const;

    // VAR=value entries, and bare names to unset, that put a client on this
    // compositor and on no X display.
    QStringList clientEnvironment() const;
    // The saver's environment as a Wayland session's idle tool gives it: a
    // client's, in a session that says it is Wayland, the platform left to Qt.
    QStringList saverEnvironment() const;
    QRect outputRect(int index) const;
    QRect layoutRect() const;

    // A client tool run to its end; its exit code, or -1 when it did not end
    // in time. Standard output goes to *output when given.
    int runClient(const QString &program, const QStringList &arguments,
                  QByteArray *output = nullptr, int timeoutMs = 20000) const;
    // One key pressed and released on a keyboard of wtype's; true when wtype
    // succeeded.
    bool pressKey(const QString &key) const;
    // The picture on the outputs within rect of the layout, pointer included.
    QImage grab(const QRect &rect) const;
    // The compositor's view of its windows: swaymsg -t get_tree.
    QByteArray tree() const;

    // Ends the compositor and waits for it; true when it and every process
    // it started are gone.
    bool stop();

private:
    QList<qint64> childrenOfCompositor() const;

    TestAccount account;
    QTemporaryDir work;
    QString runtimeDir;    // the compositor's
    QString clientRuntimeDir;
    QString socket;
    QString ipcSocket;
    QList<QSize> sizes;
    ChildProcess compositor;
    ChildProcess keyboard;
    QString failure;
};

#endif // SWAYSESSION_H
