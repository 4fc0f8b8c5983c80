// The Win32 host-window layer against real Win32 windows (run under wine on
// Linux): a host window stands in for the screen-saver settings' preview area
// and a plain top-level window for the saver's own window, as Qt creates it.
// The real saver in a host of another process is tst_winesaver's.
//
//     tst_hostwindow_win32               runs every check, exit code 1 on failure

#include "platform/hostwindow.h"

#include "checks.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t windowClass[] = L"BlobmereHostWindowTest";
std::string describe(const hostwindow::ClientRect &rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", "
        + std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

std::string describe(HWND window)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::string describeStyle(LONG_PTR style)
{
    std::string words;
    if (style & WS_CHILD)
        words += "WS_CHILD ";
    if (style & WS_POPUP)
        words += "WS_POPUP ";
    return words.empty() ? "neither" : words.substr(0, words.size() - 1);
}

hostwindow::Handle handle(HWND window)
{
    return reinterpret_cast<hostwindow::Handle>(window);
}

void registerWindowClass()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = windowClass;
    RegisterClassW(&wc);
}

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The saver's window before it is embedded: a hidden, borderless top-level
// window, which is what Qt's winId() gives a frameless widget.
HWND createSaverWindow()
{
    return CreateWindowExW(0, windowClass, L"saver", WS_POPUP | WS_CLIPCHILDREN,
                           0, 0, 64, 48, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A host of the given client size. The settings' preview area is a child of
// a dialog; a bare top-level host is the other shape a host could take.
struct Host
{
    HWND frame = nullptr; // the dialog around a child host, if any
    HWND area = nullptr;  // the window whose handle the saver gets

    void destroy()
    {
        DestroyWindow(frame ? frame : area);
    }
};

Host createHost(bool asChild, int width, int height)
{
    Host host;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (asChild) {
        host.frame = CreateWindowExW(0, windowClass, L"settings", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     10, 10, width + 80, height + 120, nullptr, nullptr, instance, nullptr);
        host.area = CreateWindowExW(0, windowClass, L"preview area", WS_CHILD | WS_VISIBLE,
                                    20, 20, width, height, host.frame, nullptr, instance, nullptr);
    } else {
        host.area = CreateWindowExW(0, windowClass, L"host", WS_POPUP | WS_VISIBLE,
                                    10, 10, width, height, nullptr, nullptr, instance, nullptr);
    }
    pumpMessages();
    return host;
}

void checkEmbedding()
{
    struct Row
    {
        const char *name;
        bool asChild;
        int width;
        int height;
    };
    const Row rows[] = {
        { "preview area in a dialog, 152x112", true, 152, 112 },
        { "preview area in a dialog, 1x1", true, 1, 1 },
        { "top-level host, 320x200", false, 320, 200 },
        { "top-level host, 1000x700", false, 1000, 700 },
    };

    for (const Row &row : rows) {
        const std::string name = row.name;
        Host host = createHost(row.asChild, row.width, row.height);
        check(host.area != nullptr, name + ": host created");
        if (!host.area)
            continue;

        check(hostwindow::isWindow(handle(host.area)), name + ": isWindow while the host exists");

        hostwindow::ClientRect expected;
        expected.right = row.width;
        expected.bottom = row.height;
        const hostwindow::ClientRect client = hostwindow::getClientRect(handle(host.area));
        check(client.left == expected.left && client.top == expected.top
                  && client.right == expected.right && client.bottom == expected.bottom,
              name + ": getClientRect", "got " + describe(client) + ", expected " + describe(expected));

        const HWND saver = createSaverWindow();
        check(GetAncestor(saver, GA_PARENT) == GetDesktopWindow(),
              name + ": saver window starts top-level");
        hostwindow::setParent(handle(saver), handle(host.area));
        // GetParent names a parent only for a true child: of a top-level
        // window merely placed in the host it gives the owner, none.
        const HWND parent = GetParent(saver);
        check(parent == host.area, name + ": setParent makes the saver's window the host's child",
              "GetParent " + describe(parent) + ", host " + describe(host.area));
        const LONG_PTR style = GetWindowLongPtrW(saver, GWL_STYLE);
        check((style & WS_CHILD) && !(style & WS_POPUP),
              name + ": the saver's window has WS_CHILD and not WS_POPUP", "style " + describeStyle(style));
        ShowWindow(saver, SW_SHOWNA);
        pumpMessages();

        host.destroy();
        pumpMessages();
        check(!hostwindow::isWindow(handle(host.area)), name + ": isWindow false once the host is destroyed");
        check(!hostwindow::isWindow(handle(saver)), name + ": the saver's window went with its host");

        const hostwindow::ClientRect gone = hostwindow::getClientRect(handle(host.area));
        check(gone.left == 0 && gone.top == 0 && gone.right == 0 && gone.bottom == 0,
              name + ": getClientRect of a destroyed host is empty", "got " + describe(gone));
    }
}

// A host that went before the saver's window was given to it: the window
// stays a top-level window, its styles as they were.
void checkGoneHost()
{
    Host host = createHost(true, 152, 112);
    const HWND gone = host.area;
    host.destroy();
    pumpMessages();
    const HWND saver = createSaverWindow();
    const LONG_PTR before = GetWindowLongPtrW(saver, GWL_STYLE);
    hostwindow::setParent(handle(saver), handle(gone));
    check(GetAncestor(saver, GA_PARENT) == GetDesktopWindow(), "gone host: the saver's window stays top-level");
    const LONG_PTR after = GetWindowLongPtrW(saver, GWL_STYLE);
    check(after == before, "gone host: the saver's window keeps its styles",
          "style " + describeStyle(after) + ", was " + describeStyle(before));
    DestroyWindow(saver);
}

void checkNoWindow()
{
    check(!hostwindow::isWindow(0), "isWindow(0) is false");
    // Handle text that is no number converts to 0 in the preview window.
    const hostwindow::ClientRect none = hostwindow::getClientRect(0);
    check(none.right == 0 && none.bottom == 0, "getClientRect(0) is empty", "got " + describe(none));
}

} // namespace

int main()
{
    registerWindowClass();
    checkEmbedding();
    checkGoneHost();
    checkNoWindow();

    return checksResult();
}
