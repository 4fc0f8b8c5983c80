#include "platform/dialogowner.h"

#include "platform/qtcompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <windows.h>

namespace dialogowner {

namespace {

bool belongsToThisProcess(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The top-level window of another program that window is or lies in; null
// for none, the desktop's and the shell's.
HWND ownerWindow(HWND window)
{
    if (!window || !IsWindow(window))
        return nullptr;
    window = GetAncestor(window, GA_ROOT);
    if (!window || window == GetDesktopWindow() || window == GetShellWindow() || belongsToThisProcess(window))
        return nullptr;
    return window;
}

// Moves dialog so that its centre is the owner's, kept inside the work area
// of the owner's monitor.
void centreOver(HWND dialog, HWND owner)
{
    RECT ownerRect = {}, dialogRect = {};
    if (!GetWindowRect(owner, &ownerRect) || !GetWindowRect(dialog, &dialogRect))
        return;
    const LONG width = dialogRect.right - dialogRect.left;
    const LONG height = dialogRect.bottom - dialogRect.top;
    LONG x = ownerRect.left + (ownerRect.right - ownerRect.left - width) / 2;
    LONG y = ownerRect.top + (ownerRect.bottom - ownerRect.top - height) / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT &work = monitor.rcWork;
        x = qMax(work.left, qMin(x, work.right - width));
        y = qMax(work.top, qMin(y, work.bottom - height));
    }
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Holds the owner disabled while the dialog shows. The owner takes input
// again before the dialog's window hides, as a modal dialog box gives it
// back, so that Windows activates the owner and not another program's
// window; and at the latest when the dialog goes.
class OwnerLink : public QObject, public QAbstractNativeEventFilter
{
public:
    OwnerLink(QWidget *dialog, HWND window, HWND owner)
        : QObject(dialog)
        , window(window)
        , owner(owner)
    {
        EnableWindow(owner, FALSE);
        QCoreApplication::instance()->installNativeEventFilter(this);
        // A host that goes takes its dialog with it; the run then ends as
        // the dialog's own OK ends it.
        connect(&ownerWatch, &QTimer::timeout, dialog, [this, dialog] {
            if (!IsWindow(this->owner))
                dialog->close();
        });
        ownerWatch.start(500);
    }

    ~OwnerLink() override
    {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        release();
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qtcompat::NativeEventResult *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->hwnd != window)
            return false;
        const bool hiding = (msg->message == WM_SHOWWINDOW && !msg->wParam)
            || (msg->message == WM_WINDOWPOSCHANGING
                && (reinterpret_cast<const WINDOWPOS *>(msg->lParam)->flags & SWP_HIDEWINDOW))
            || msg->message == WM_DESTROY;
        if (hiding)
            release();
        return false;
    }

private:
    void release()
    {
        ownerWatch.stop();
        if (owner && IsWindow(owner))
            EnableWindow(owner, TRUE);
        owner = nullptr;
    }

    HWND window;
    HWND owner;
    QTimer ownerWatch;
};

} // namespace

void showOwnedBy(QWidget *dialog, hostwindow::Handle handle)
{
    HWND owner = ownerWindow(reinterpret_cast<HWND>(handle));
    if (!owner)
        owner = ownerWindow(GetForegroundWindow());
    dialog->show();
    if (!owner)
        return;
    // Qt gives a window the owner of its transient parent each time it shows
    // it, none for a dialog without a parent: the owner is set after that.
    const HWND window = reinterpret_cast<HWND>(dialog->winId());
    SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    centreOver(window, owner);
    new OwnerLink(dialog, window, owner);
}

} // namespace dialogowner
