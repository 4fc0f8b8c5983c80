// The Win32 host-window layer against real Win32 windows (run under wine on
// Linux): a host window stands in for the screen-saver settings' preview area
// and a plain top-level window for the saver's own window, as Qt creates it.
//
//     tst_hostwindow_win32               runs every check, exit code 1 on failure
//     tst_hostwindow_win32 --saver HWND  the saver's side of the two-process check

#include "platform/hostwindow.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const wchar_t windowClass[] = L"BlobmereHostWindowTest";
int failures = 0;
int checks = 0;

void check(bool ok, const std::string &what, const std::string &detail = std::string())
{
    ++checks;
    if (ok) {
        std::printf("ok   %s\n", what.c_str());
    } else {
        ++failures;
        std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
    std::fflush(stdout);
}

std::string describe(const hostwindow::ClientRect &rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", "
        + std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

std::string describe(HWND window)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(window));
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
        const HWND parent = GetAncestor(saver, GA_PARENT);
        check(parent == host.area, name + ": setParent makes the saver's window the host's child",
              "parent " + describe(parent) + ", host " + describe(host.area));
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

void checkNoWindow()
{
    check(!hostwindow::isWindow(0), "isWindow(0) is false");
    // Handle text that is no number converts to 0 in the preview window.
    const hostwindow::ClientRect none = hostwindow::getClientRect(0);
    check(none.right == 0 && none.bottom == 0, "getClientRect(0) is empty", "got " + describe(none));
}

void checkSleep()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (const unsigned asked : { 20u, 500u }) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        hostwindow::sleep(asked);
        QueryPerformanceCounter(&end);
        const double elapsed = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
        // Generous: timer granularity below, a busy machine above.
        check(elapsed >= asked * 0.9 && elapsed < asked + 2000.0,
              "sleep(" + std::to_string(asked) + ") blocks about that long",
              "took " + std::to_string(elapsed) + " ms");
    }
}

// The real arrangement: the host's window belongs to another process, which
// hands its handle over as decimal text on the command line.
void checkOtherProcess(const wchar_t *self)
{
    Host host = createHost(true, 152, 112);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --saver "
        + std::to_wstring(reinterpret_cast<std::uintptr_t>(host.area));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        check(false, "other process: saver process started");
        host.destroy();
        return;
    }

    // Wait for the saver's window to appear inside the host area and take
    // its size.
    const hostwindow::ClientRect client = hostwindow::getClientRect(handle(host.area));
    HWND embedded = nullptr;
    RECT saverRect = {};
    for (int i = 0; i < 200; ++i) {
        MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT);
        pumpMessages();
        embedded = GetWindow(host.area, GW_CHILD);
        if (embedded && GetClientRect(embedded, &saverRect)
            && saverRect.right == client.right && saverRect.bottom == client.bottom)
            break;
    }
    DWORD owner = 0;
    if (embedded)
        GetWindowThreadProcessId(embedded, &owner);
    check(embedded && owner == process.dwProcessId,
          "other process: the saver's window is a child of the host area");
    check(saverRect.right == client.right && saverRect.bottom == client.bottom,
          "other process: the saver took the host area's size",
          "saver " + std::to_string(saverRect.right) + "x" + std::to_string(saverRect.bottom)
              + ", host " + describe(client));

    host.destroy();
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 200 && waited != WAIT_OBJECT_0; ++i) {
        waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT);
        pumpMessages();
    }
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    check(exitCode == 0, "other process: the saver ends once the host is gone",
          "exit code " + std::to_string(exitCode));
    if (exitCode == STILL_ACTIVE)
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// The saver's side: embed, take the host's size, then watch the host as the
// preview window's timer does, and end when it is gone.
int runSaver(const char *handleText)
{
    const hostwindow::Handle host = std::strtoull(handleText, nullptr, 10);
    const HWND saver = createSaverWindow();
    hostwindow::setParent(handle(saver), host);
    const hostwindow::ClientRect client = hostwindow::getClientRect(host);
    SetWindowPos(saver, nullptr, 0, 0, int(client.right), int(client.bottom), SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(saver, SW_SHOWNA);
    if (GetAncestor(saver, GA_PARENT) != reinterpret_cast<HWND>(host))
        return 3;
    for (int i = 0; i < 400; ++i) {
        pumpMessages();
        if (!hostwindow::isWindow(host))
            return 0;
        hostwindow::sleep(25);
    }
    return 4;
}

} // namespace

int main(int argc, char **argv)
{
    registerWindowClass();
    if (argc == 3 && std::string(argv[1]) == "--saver")
        return runSaver(argv[2]);

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    checkEmbedding();
    checkNoWindow();
    checkSleep();
    checkOtherProcess(self);

    std::printf("%d checks, %d failed\n", checks, failures);
    return failures == 0 ? 0 : 1;
}
