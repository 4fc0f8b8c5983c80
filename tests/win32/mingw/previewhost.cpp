// A screen-saver host for the preview tests, run under wine: like the
// Screen Saver Settings, it has a window with a preview area, starts the
// saver with "/p <decimal HWND of the area>" and takes the area away when it
// is done. It reports on standard output, one line each:
//
//     area X Y W H          the preview area on the screen
//     child X Y W H P S     the saver's window inside the area; P what GetParent
//                           says of it ("area", "none" or "other"), S its
//                           styles ("WS_CHILD", "WS_POPUP", both joined by
//                           "+", or "neither")
//     nochild               no window of the saver's is in the area
//     exit CODE MS          the saver ended with CODE, MS milliseconds after the area went
//     timeout MS            the saver still ran MS milliseconds after the area went
//     top STATE             the host's top-level window, after a command that
//                           shows or hides it: "minimised" (IsIconic), "hidden"
//                           (not IsWindowVisible) or "shown"
//
//     previewhost SCR              start the saver, then take commands on standard
//                                  input: "report" for a child line; "minimise",
//                                  "restore", "hide" and "show" for ShowWindow on
//                                  the top-level window (SW_MINIMIZE, SW_RESTORE,
//                                  SW_HIDE, SW_SHOW) and a top line; "destroy"
//                                  to take the area away and report the end
//     previewhost SCR --stale      destroy the area first, then start the saver
//                                  with its (now stale) handle
//     previewhost --host-only      start nothing: say "handle HWND" (decimal)
//                                  for a saver started elsewhere, and on
//                                  "destroy" take the area away and say "destroyed"

#include "saverhost.h"

#include <cstdint>
#include <iostream>
#include <string>

namespace {

const wchar_t hostClass[] = L"BlobmerePreviewHost";
const UINT reportMessage = WM_APP + 1;
const UINT destroyMessage = WM_APP + 2;
// wParam: the ShowWindow command.
const UINT showMessage = WM_APP + 3;

std::string rectText(const RECT &rect)
{
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
        + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top);
}

void pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const DWORD now = GetTickCount();
        if (int(end - now) <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    }
}

PROCESS_INFORMATION startPreview(const std::wstring &saver, HWND area)
{
    return startSaver(saver, L"/p " + std::to_wstring(reinterpret_cast<std::uintptr_t>(area)));
}

// Waits for the saver to end, handling this thread's messages meanwhile.
void reportExit(const PROCESS_INFORMATION &process, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            say("exit " + std::to_string(code) + " " + std::to_string(GetTickCount() - start));
            return;
        }
        pump(20);
    }
    say("timeout " + std::to_string(GetTickCount() - start));
    TerminateProcess(process.hProcess, 99);
}

// GetParent names the area only when the saver's window is a true child of
// it; a top-level window merely placed there gives its owner, none.
std::string parentText(HWND child, HWND area)
{
    const HWND parent = GetParent(child);
    return parent == area ? "area" : parent ? "other" : "none";
}

std::string styleText(HWND window)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    std::string text;
    if (style & WS_CHILD)
        text = "WS_CHILD";
    if (style & WS_POPUP)
        text += text.empty() ? "WS_POPUP" : "+WS_POPUP";
    return text.empty() ? "neither" : text;
}

void reportChild(HWND area)
{
    HWND child = GetWindow(area, GW_CHILD);
    RECT rect = {};
    if (child && GetWindowRect(child, &rect))
        say("child " + rectText(rect) + " " + parentText(child, area) + " " + styleText(child));
    else
        say("nochild");
}

// What a user would see of the settings window: the area in it can be seen
// only while it is shown.
void reportTop(HWND top)
{
    say(std::string("top ") + (!IsWindowVisible(top) ? "hidden" : IsIconic(top) ? "minimised" : "shown"));
}

// Commands arrive on standard input, which only a thread of their own can
// wait for; the window's thread gets them as messages.
DWORD WINAPI readCommands(void *mainThread)
{
    const DWORD thread = DWORD(reinterpret_cast<std::uintptr_t>(mainThread));
    const struct
    {
        const char *command;
        int show;
    } showCommands[] = { { "minimise", SW_MINIMIZE }, { "restore", SW_RESTORE },
                         { "hide", SW_HIDE }, { "show", SW_SHOW } };
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("report", 0) == 0) {
            PostThreadMessageW(thread, reportMessage, 0, 0);
        } else if (line.rfind("destroy", 0) == 0) {
            break;
        }
        for (const auto &show : showCommands) {
            if (line.rfind(show.command, 0) == 0)
                PostThreadMessageW(thread, showMessage, WPARAM(show.show), 0);
        }
    }
    PostThreadMessageW(thread, destroyMessage, 0, 0);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        say("usage: previewhost SCR [--stale] | previewhost --host-only");
        return 2;
    }
    const std::wstring saver = argv[1];
    const bool stale = argc > 2 && std::wstring(argv[2]) == L"--stale";
    const bool hostOnly = saver == L"--host-only";

    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = hostClass;
    RegisterClassW(&wc);

    // The settings dialog and, inside it, the preview area: a child window
    // whose handle is all the saver gets.
    HWND host = CreateWindowExW(0, hostClass, L"Blobmere preview host",
                                WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr,
                                wc.hInstance, nullptr);
    HWND area = CreateWindowExW(0, hostClass, L"preview", WS_CHILD | WS_VISIBLE, 40, 30, 320, 240,
                                host, nullptr, wc.hInstance, nullptr);
    pump(200);
    RECT areaRect = {};
    GetWindowRect(area, &areaRect);
    say("area " + rectText(areaRect));

    if (stale) {
        DestroyWindow(area);
        const PROCESS_INFORMATION process = startPreview(saver, area);
        reportExit(process, 20000);
        DestroyWindow(host);
        return 0;
    }

    PROCESS_INFORMATION process = {};
    if (hostOnly)
        say("handle " + std::to_string(reinterpret_cast<std::uintptr_t>(area)));
    else
        process = startPreview(saver, area);
    CreateThread(nullptr, 0, readCommands,
                 reinterpret_cast<void *>(std::uintptr_t(GetCurrentThreadId())), 0, nullptr);
    for (;;) {
        MSG msg;
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0 || msg.message == destroyMessage)
            break;
        if (msg.message == reportMessage) {
            reportChild(area);
            continue;
        }
        if (msg.message == showMessage) {
            ShowWindow(host, int(msg.wParam));
            reportTop(host);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Closing the settings takes the preview area, and with it the saver's
    // window, away.
    DestroyWindow(area);
    if (hostOnly)
        say("destroyed");
    else
        reportExit(process, 15000);
    DestroyWindow(host);
    return 0;
}
