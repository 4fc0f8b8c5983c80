#ifndef KWINSESSION_H
#define KWINSESSION_H

#include "compositorsession.h"

#include <QDBusConnection>

#include <memory>

// Plasma's compositor, KWin, on virtual outputs of one size side by side
// (kwin_wayland --virtual), with a session bus of its own: pictures from its
// ScreenShot2 interface, keys and the pointer from its fake input
// (blobmere-fakeinput), its windows as its own scripting sees them. KWin
// runs as the tests' account; its bus lets the test and the saver in too.
// KWin offers its fake input only to a program of the account whose
// desktop entry asks for it (X-KDE-Wayland-Interfaces).
// Debian's kwin_wayland carries a file capability that a sandbox's
// no-new-privileges refuses to run; a copy without it, under the same
// name (KWin's own platform plugin looks at it), runs anywhere.
class KWinSession : public CompositorSession
{
public:
    KWinSession(int outputCount, const QSize &outputSize);
    ~KWinSession() override;

    QStringList clientEnvironment() const override;
    // A Plasma session's: it says it is KDE's and has the session bus.
    QStringList saverEnvironment() const override;
    bool pressKey(const QString &key) const override;
    bool movePointer(const QPoint &layoutPosition) override;
    QImage grab(const QRect &rect) const override;
    QRgb desktopColour() const override;

    // A window as KWin's scripting has it.
    struct Window
    {
        qint64 pid = 0;
        QRect geometry;      // in the layout
        bool fullScreen = false;
        bool skipTaskbar = false;
        bool skipSwitcher = false;
    };
    // KWin's windows, from a script of the session's; why says what failed
    // when there is no answer.
    QList<Window> windows(QString *why = nullptr) const;
    // Whether KWin holds a script of that name.
    bool scriptLoaded(const QString &name) const;

private:
    // One line to the input tool; true once KWin has taken it.
    bool sendInput(const QByteArray &line) const;

    QString busAddress;
    std::unique_ptr<QDBusConnection> bus;
    ChildProcess *input = nullptr;
    mutable int probes = 0;
};

#endif // KWINSESSION_H
