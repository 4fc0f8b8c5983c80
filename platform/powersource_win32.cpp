#include "platform/powersource.h"

#include <cstring>

#include <windows.h>

namespace powersource {

namespace {

// GUID_ACDC_POWER_SOURCE, {5D3E9A59-E9D5-4B00-A6BD-FF34FF516548}. Its
// notification's data is one DWORD: 0 AC power, 1 battery (DC), 2 a
// short-term source such as a UPS.
const GUID acDcPowerSource = { 0x5d3e9a59, 0xe9d5, 0x4b00, { 0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48 } };
const DWORD onAcPower = 0;
const DWORD onBatteryPower = 1;
const DWORD onShortTermPower = 2;

const wchar_t windowClass[] = L"BlobmerePowerSourceWatch";

} // namespace

// The notification goes to a window: one of the watch's own, never shown, so
// that it comes whatever windows the mode has, and goes before they are
// made. Its window procedure is the watch's, which the message, sent to it,
// reaches directly: Qt's event loop calls it and no native event filter of
// Qt's sees it.
struct PowerSourceWatch::Private
{
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_POWERBROADCAST && wParam == PBT_POWERSETTINGCHANGE) {
            auto *watch = reinterpret_cast<PowerSourceWatch *>(GetWindowLongPtrW(window, GWLP_USERDATA));
            const auto *setting = reinterpret_cast<const POWERBROADCAST_SETTING *>(lParam);
            if (watch && setting && IsEqualGUID(setting->PowerSetting, acDcPowerSource)
                && setting->DataLength >= sizeof(DWORD)) {
                DWORD source = onAcPower;
                std::memcpy(&source, setting->Data, sizeof source);
                // A UPS is a battery too, and one that may have to last until
                // the work is saved; a value not known here is mains.
                watch->report(source == onBatteryPower || source == onShortTermPower);
            }
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window = nullptr;
    HPOWERNOTIFY registration = nullptr;
};

PowerSourceWatch::PowerSourceWatch(std::function<void(bool onBattery)> onChange)
    : onChange(std::move(onChange))
    , d(new Private)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClassInfo = {};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = Private::windowProcedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.lpszClassName = windowClass;
    // Fails, harmlessly, for a second watch in the process: the class is there.
    RegisterClassExW(&windowClassInfo);
    // A hidden top-level window rather than a message-only one, which gets no
    // broadcast messages: whether this notification counts as one is not
    // written down.
    d->window = CreateWindowExW(0, windowClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!d->window)
        return;
    SetWindowLongPtrW(d->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Windows sends the current source at once on registering.
    d->registration = RegisterPowerSettingNotification(d->window, &acDcPowerSource, DEVICE_NOTIFY_WINDOW_HANDLE);
}

PowerSourceWatch::~PowerSourceWatch()
{
    if (d->registration)
        UnregisterPowerSettingNotification(d->registration);
    if (d->window)
        DestroyWindow(d->window);
}

} // namespace powersource
