#ifndef SWAYSESSION_H
#define SWAYSESSION_H

#include "compositorsession.h"

#include <memory>

class VirtualPointer;

// A headless sway (wlroots) with outputs of the given sizes side by side,
// left to right, HEADLESS-1 first: a Wayland desktop without screens, and
// with one keyboard, there from the start as on any desktop: a virtual one
// of wtype's that presses nothing. Sway refuses root, so it runs as the
// tests' own user. Keys come from wtype, pictures from grim, the pointer
// from blobmere-vpointer (wlroots' virtual-pointer protocol); what sway
// holds is read from its JSON answers to swaymsg.
class SwaySession : public CompositorSession
{
public:
    explicit SwaySession(const QList<QSize> &outputs);
    ~SwaySession() override;

    QStringList clientEnvironment() const override;
    bool pressKey(const QString &key) const override;
    bool movePointer(const QPoint &layoutPosition) override;
    QImage grab(const QRect &rect) const override;
    QRgb desktopColour() const override;

    // The compositor's view of its windows: swaymsg -t get_tree.
    QByteArray tree() const;

    // A window as sway's tree has it.
    struct Window
    {
        QString appId;
        QRect rect;          // in the layout
        int fullscreenMode = 0;
        bool focused = false;
    };
    // Every window in the tree, wherever it is.
    QList<Window> windows() const;
    // The rectangles of the saver's windows (app_id Blobmere), left to right.
    QList<QRect> saverWindows() const;
    // True when the keyboard focus is on a saver window: sway sends keys
    // only to the focused window, and focuses a new window only as it maps
    // it on the focused workspace, which may come after its output shows the
    // scene.
    bool saverHasKeyboard() const;
    // What sway focuses, for a failure's message: the focused node's type,
    // name and app_id.
    QString focusedNode() const;
    // The rectangles, in the layout, of the outputs that are on (enabled
    // and powered), left to right.
    QList<QRect> outputsShowing() const;

private:
    QString ipcSocket;
    ChildProcess *keyboard = nullptr;
    std::unique_ptr<VirtualPointer> pointer;
};

#endif // SWAYSESSION_H
