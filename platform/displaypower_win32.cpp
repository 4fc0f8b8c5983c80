#include "platform/displaypower.h"
#include "platform/qtcompat.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QHash>
#include <QWidget>

#include <windows.h>

namespace displaypower {

namespace {

// GUID_CONSOLE_DISPLAY_STATE: the state of the displays of the console
// session, {6FE69556-704A-47A0-8F24-C28D936FDA47}. Its notification's data is
// one DWORD: 0 off, 1 on, 2 dimmed.
const GUID consoleDisplayState = { 0x6fe69556, 0x704a, 0x47a0,
                                   { 0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47 } };
const DWORD displayOff = 0;

} // namespace

// WM_POWERBROADCAST reaches the window procedure of each registered window,
// which Qt owns; a native event filter sees it there first.
struct DisplayStateWatch::Private : public QAbstractNativeEventFilter
{
    bool nativeEventFilter(const QByteArray &eventType, void *message,
                           qtcompat::NativeEventResult *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_POWERBROADCAST || msg->wParam != PBT_POWERSETTINGCHANGE
            || !registrations.contains(msg->hwnd))
            return false;
        const auto *setting = reinterpret_cast<const POWERBROADCAST_SETTING *>(msg->lParam);
        if (!setting || !IsEqualGUID(setting->PowerSetting, consoleDisplayState)
            || setting->DataLength < sizeof(DWORD))
            return false;
        DWORD state = 0;
        memcpy(&state, setting->Data, sizeof state);
        // The console's displays, all at once; every registered window hears
        // the same change: tell it once.
        const bool on = state != displayOff;
        if (on != displaysOn) {
            displaysOn = on;
            onChange(QString(), on);
        }
        return false;
    }

    std::function<void(const QString &, bool)> onChange;
    bool displaysOn = true;
    QHash<HWND, HPOWERNOTIFY> registrations;
    // Ends the windows' connections with the watch, which may go first.
    QObject lifetime;
};

DisplayStateWatch::DisplayStateWatch(std::function<void(const QString &, bool)> onChange)
    : d(new Private)
{
    d->onChange = std::move(onChange);
    QCoreApplication::instance()->installNativeEventFilter(d.data());
}

DisplayStateWatch::~DisplayStateWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(d.data());
    for (HPOWERNOTIFY registration : qAsConst(d->registrations))
        UnregisterPowerSettingNotification(registration);
}

void DisplayStateWatch::watch(QWidget *window)
{
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    if (d->registrations.contains(hwnd))
        return;
    // Windows sends the current state at once on registering.
    const HPOWERNOTIFY registration =
        RegisterPowerSettingNotification(hwnd, &consoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!registration)
        return;
    d->registrations.insert(hwnd, registration);
    // A destroyed window's registration is let go with it.
    QObject::connect(window, &QObject::destroyed, &d->lifetime, [this, hwnd] {
        UnregisterPowerSettingNotification(d->registrations.take(hwnd));
    });
}

bool DisplayStateWatch::isOn(const QString &) const
{
    return d->displaysOn;
}

// Qt's Windows platform makes a window with this hint WS_EX_TOPMOST.
void keepAboveOtherWindows(QWidget *window)
{
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace displaypower
