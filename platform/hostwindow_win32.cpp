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

void setParent(Handle child, Handle parent)
{
    SetParent(toHwnd(child), toHwnd(parent));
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

void sleep(unsigned milliseconds)
{
    Sleep(milliseconds);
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
