// Tells every top-level window that the displays changed, as Windows does
// when a monitor is added, removed, resized or moved: WM_DISPLAYCHANGE with
// the primary display's new size and depth, then WM_SETTINGCHANGE for the
// work area. Wine updates its list of monitors when the X server's RandR
// monitors change, but sends neither message; the monitor tests run this
// after each change to stand in for that.
//
//     displaychange        exit 0 once every window has had both messages

#include <windows.h>

int main()
{
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    DWORD_PTR answer = 0;
    const bool sent =
        SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, WPARAM(depth), MAKELPARAM(width, height),
                            SMTO_ABORTIFHUNG, 5000, &answer)
        && SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0,
                               SMTO_ABORTIFHUNG, 5000, &answer);
    return sent ? 0 : 1;
}
