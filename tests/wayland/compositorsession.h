#ifndef COMPOSITORSESSION_H
#define COMPOSITORSESSION_H

#include "common/childprocess.h"
#include "common/testaccount.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A Wayland compositor for the tests, headless or in a private X server,
// with outputs of the given sizes side by side, left to right: one way to
// start it, to look at its outputs, to press keys and move the pointer, and
// to end it with everything it started. Clients (the saver, the tests' own
// tools) run as the test does, on its socket, with a runtime folder of
// their own. The compositor never outlives the object.
class CompositorSession
{
public:
    virtual ~CompositorSession();

    // Empty once the compositor answers; otherwise why it does not.
    QString error() const { return failure; }
    bool isRunning() const;
    qint64 pid() const;

    // VAR=value entries, and bare names to unset, that put a client on this
    // compositor and on no X display.
    virtual QStringList clientEnvironment() const;
    // The saver's environment as the desktop's idle tool gives it: a
    // client's, in a session that says it is Wayland, the platform left to Qt.
    virtual QStringList saverEnvironment() const;
    int outputCount() const { return sizes.size(); }
    QRect outputRect(int index) const;
    QRect layoutRect() const;

    // A client tool run to its end; its exit code, or -1 when it did not end
    // in time. Standard output goes to *output when given.
    int runClient(const QString &program, const QStringList &arguments,
                  QByteArray *output = nullptr, int timeoutMs = 20000) const;
    // One key pressed and released, by its XKB name ("space"); true once the
    // compositor has it.
    virtual bool pressKey(const QString &key) const = 0;
    // The pointer moved to a place in the layout; true once the compositor
    // has it. The compositor draws its pointer from the first move on.
    virtual bool movePointer(const QPoint &layoutPosition) = 0;
    // The picture on the outputs within rect of the layout, pointer included;
    // a null image when there is none.
    virtual QImage grab(const QRect &rect) const = 0;
    // The desktop's colour where no window is.
    virtual QRgb desktopColour() const = 0;

    // Ends the compositor and waits for it; true when it, every process it
    // started and every helper of the session are gone.
    bool stop();

protected:
    explicit CompositorSession(const QList<QSize> &outputs);
    // count outputs of one size.
    static QList<QSize> outputsOf(int count, const QSize &size);

    // Starts the compositor, as the tests' account when asAccount, with
    // exactly this environment; its output is kept (compositorOutput()).
    bool startCompositor(const QString &program, const QStringList &arguments,
                         const QStringList &environment, bool asAccount);
    // Waits up to the deadline for a Wayland socket in the compositor's
    // runtime folder; false when the compositor ends first.
    bool waitForSocket(const QDeadlineTimer &deadline);
    // A process the session needs beside the compositor (a bus daemon, an
    // X server, an input tool), started as the account when asAccount; ended
    // by stop(), the last started first, the clients before the compositor
    // and the servers after it.
    enum class Role { Client, Server };
    ChildProcess *startHelper(Role role, const QString &program, const QStringList &arguments,
                              const QStringList &environment, bool asAccount);
    // What the compositor has written so far, standard error included.
    QByteArray compositorOutput() const;

    TestAccount account;
    QTemporaryDir work;
    QString runtimeDir;    // the compositor's, the account's own
    QString clientRuntimeDir;
    QString socket;        // full path, once it is there
    QList<QSize> sizes;
    QString failure;

private:
    QList<qint64> childrenOf(qint64 parent) const;
    // Ends the process and checks that what it started went with it.
    bool endProcess(ChildProcess *process) const;

    mutable ChildProcess compositor;
    mutable QByteArray output;
    struct Helper
    {
        Role role;
        std::unique_ptr<ChildProcess> process;
    };
    std::vector<Helper> helpers;
};

#endif // COMPOSITORSESSION_H
