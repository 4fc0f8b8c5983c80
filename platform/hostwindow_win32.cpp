#include "platform/hostwindow.h"

#include <windows.h>

namespace hostwindow {

namespace {

HWND toHwnd(Handle window)
{
    return reinterpret_cast<HWND>(window);
}

} // namespace

bool isWindow(Handle window)
{
    return IsWindow(toHwnd(window)) != FALSE;
}

// SetParent leaves the styles as they were, and a top-level window given a
// parent that way stays top-level to the system: GetParent does not name
// the host, and a click on it can take activation and focus from the
// host's dialog. The window becomes a child in style first, as SetParent's
// documentation asks; should the host be gone, it stays as it was.
void setParent(Handle child, Handle parent)
{
    const HWND window = toHwnd(child);
    const HWND host = toHwnd(parent);
    if (!IsWindow(window) || !IsWindow(host))
        return;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style & ~LONG_PTR(WS_POPUP)) | WS_CHILD);
    if (!SetParent(window, host))
        SetWindowLongPtrW(window, GWL_STYLE, style);
}

ClientRect getClientRect(Handle window)
{
    RECT rect = {};
    if (!GetClientRect(toHwnd(window), &rect))
        return ClientRect(); // a window that is gone has no area
    ClientRect client;
    client.left = rect.left;
    client.top = rect.top;
    client.right = rect.right;
    client.bottom = rect.bottom;
    return client;
}

bool hostsFollowXScreenSaver()
{
    return false;
}

Handle rootWindow()
{
    return 0;
}

} // namespace hostwindow
