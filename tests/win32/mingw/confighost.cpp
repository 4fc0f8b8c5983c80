// A stand-in for Windows' Screen Saver Settings when they start a saver's
// settings, run under wine: a window of its own, shown and in the
// foreground, that starts the saver with the given arguments and reports
// on standard output, one line each:
//
//     host X Y W H             its window on the screen
//     dialog X Y W H OWNER EN  the saver's "Settings" window, once it shows
//                              (and, when it gets an owner, has it): OWNER
//                              what GW_OWNER names ("host", "none" or
//                              "other"), EN whether the host's window takes
//                              input (IsWindowEnabled: 1 or 0; "-" without
//                              a window)
//     nodialog                 no such window came within a minute
//     exit CODE EN             the saver ended with CODE; EN as above
//     timeout                  the saver still ran a minute after the dialog
//
//     confighost SCR ARG...    ARG "{HOST}" stands for the host window's
//                              handle in decimal, "{GONE}" for that of a
//                              window destroyed before the start
//     confighost --no-window SCR ARG...   the same without a window: the
//                              foreground window is no other program's
//
// A line "close" on standard input destroys the host's window while the
// saver runs, as when the Screen Saver Settings close first.

#include "saverhost.h"

#include <cstdint>
#include <iostream>
#include <string>

namespace {

const wchar_t hostClass[] = L"BlobmereConfigureHost";
const UINT closeMessage = WM_APP + 1;

std::string rectText(const RECT &rect)
{
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
}

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == closeMessage) {
            DestroyWindow(reinterpret_cast<HWND>(msg.lParam));
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Handles this thread's messages for up to milliseconds, or until the
// process ends: the saver's EnableWindow and owner changes wait for this
// thread to take them.
void pumpFor(DWORD milliseconds, HANDLE process)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        pump();
        const DWORD now = GetTickCount();
        if (int(end - now) <= 0)
            return;
        if (MsgWaitForMultipleObjects(1, &process, FALSE, end - now, QS_ALLINPUT) == WAIT_OBJECT_0)
            return;
    }
}

struct Search
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK findSettings(HWND window, LPARAM data)
{
    Search *search = reinterpret_cast<Search *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (process == search->process && IsWindowVisible(window) && std::wstring(title) == L"Settings") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string enabledText(HWND host)
{
    return !host ? "-" : IsWindowEnabled(host) ? "1" : "0";
}

DWORD WINAPI readCommands(void *data)
{
    const auto *ids = static_cast<const std::uintptr_t *>(data);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("close", 0) == 0)
            PostThreadMessageW(DWORD(ids[0]), closeMessage, 0, LPARAM(ids[1]));
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    int first = 1;
    const bool withWindow = !(argc > 1 && std::wstring(argv[1]) == L"--no-window");
    if (!withWindow)
        ++first;
    if (argc <= first) {
        say("usage: confighost [--no-window] SCR ARG...");
        return 2;
    }

    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = hostClass;
    RegisterClassW(&wc);

    HWND host = nullptr;
    if (withWindow) {
        host = CreateWindowExW(0, hostClass, L"Screen Saver Settings", WS_POPUP | WS_CAPTION | WS_VISIBLE, 60,
                               60, 420, 360, nullptr, nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(host);
        pump();
        RECT rect = {};
        GetWindowRect(host, &rect);
        say("host " + rectText(rect));
    }
    HWND gone = CreateWindowExW(0, hostClass, L"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                nullptr);
    const std::wstring goneHandle = std::to_wstring(reinterpret_cast<std::uintptr_t>(gone));
    DestroyWindow(gone);

    std::wstring arguments;
    for (int i = first + 1; i < argc; ++i) {
        std::wstring argument = argv[i];
        for (const auto &[name, value] : { std::make_pair(std::wstring(L"{HOST}"),
                                                          std::to_wstring(reinterpret_cast<std::uintptr_t>(host))),
                                           std::make_pair(std::wstring(L"{GONE}"), goneHandle) }) {
            const std::size_t at = argument.find(name);
            if (at != std::wstring::npos)
                argument.replace(at, name.size(), value);
        }
        arguments += (arguments.empty() ? L"" : L" ") + argument;
    }
    const PROCESS_INFORMATION process = startSaver(argv[first], arguments);
    const std::uintptr_t ids[2] = { GetCurrentThreadId(), reinterpret_cast<std::uintptr_t>(host) };
    CreateThread(nullptr, 0, readCommands, const_cast<std::uintptr_t *>(ids), 0, nullptr);

    // The dialog, once it shows and has its owner, or three seconds after
    // it shows without one.
    Search search = { process.dwProcessId, nullptr };
    DWORD shownAt = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 60000) {
        search.found = nullptr;
        EnumWindows(findSettings, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            if (!shownAt)
                shownAt = GetTickCount();
            if (GetWindow(search.found, GW_OWNER) || GetTickCount() - shownAt > 3000)
                break;
        }
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            break;
        pumpFor(50, process.hProcess);
    }
    if (search.found) {
        // Its place once the owner is set: it is moved after that.
        pumpFor(200, process.hProcess);
        RECT rect = {};
        GetWindowRect(search.found, &rect);
        const HWND owner = GetWindow(search.found, GW_OWNER);
        const std::string ownerText = !owner ? "none" : owner == host ? "host" : "other";
        say("dialog " + rectText(rect) + " " + ownerText + " " + enabledText(host));
    } else {
        say("nodialog");
    }

    const DWORD waitStart = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        if (GetTickCount() - waitStart > 60000) {
            say("timeout");
            TerminateProcess(process.hProcess, 99);
            return 1;
        }
        pumpFor(50, process.hProcess);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    pump();
    say("exit " + std::to_string(code) + " " + enabledText(IsWindow(host) ? host : nullptr));
    if (IsWindow(host))
        DestroyWindow(host);
    return 0;
}
