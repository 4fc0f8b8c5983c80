// Plays Windows' part towards a running saver in show mode, under wine: it
// starts "SCR /s", tells the saver's windows that the console's displays went
// off, on or dimmed, or that the machine's power source changed, as Windows
// does (WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, GUID_CONSOLE_DISPLAY_STATE
// or GUID_ACDC_POWER_SOURCE), and reports what the Windows API says of the
// saver's windows. Commands on standard input, one answer line each:
//
//     windows             "windows N" after one line per visible top-level window
//                         of the saver's: "window X Y W H topmost" (or "normal"),
//                         by its extended style's WS_EX_TOPMOST
//     display STATE       STATE off, on or dimmed, sent to each of those
//                         windows: "sent N" when each took it, "unsent ERROR"
//     source SOURCE       SOURCE ac, dc (battery) or ups (short-term), sent to
//                         each top-level window of the saver's, hidden ones
//                         too: Windows sends it to each window registered for
//                         it, shown or not, and the others pass it by; "sent N"
//                         or "unsent ERROR"
//     wait MS             "exit CODE" once the saver ends, or "running" after MS
//
// The saver is ended when standard input closes.
//
// The notification's data travels behind a pointer in lParam, which Windows
// copies into the receiving process. Wine passes lParam of this message on
// unchanged, so the setting is written into the saver's own memory first.

#include "saverhost.h"

#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// {6FE69556-704A-47A0-8F24-C28D936FDA47}; its data, one DWORD: 0 off, 1 on,
// 2 dimmed.
const GUID consoleDisplayState = { 0x6fe69556, 0x704a, 0x47a0,
                                   { 0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47 } };
// {5D3E9A59-E9D5-4B00-A6BD-FF34FF516548}; its data, one DWORD: 0 AC, 1 DC
// (battery), 2 short-term (a UPS).
const GUID acDcPowerSource = { 0x5d3e9a59, 0xe9d5, 0x4b00, { 0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48 } };

struct SaverWindows
{
    DWORD processId;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM context)
{
    auto *windows = reinterpret_cast<SaverWindows *>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->processId && (!windows->visibleOnly || IsWindowVisible(window)))
        windows->found.push_back(window);
    return TRUE;
}

std::vector<HWND> saverWindows(DWORD processId, bool visibleOnly = true)
{
    SaverWindows windows{ processId, visibleOnly, {} };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

void reportWindows(DWORD processId)
{
    const std::vector<HWND> windows = saverWindows(processId);
    for (HWND window : windows) {
        RECT rect = {};
        GetWindowRect(window, &rect);
        const bool topmost = GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST;
        say("window " + std::to_string(rect.left) + " " + std::to_string(rect.top) + " "
            + std::to_string(rect.right - rect.left) + " " + std::to_string(rect.bottom - rect.top)
            + (topmost ? " topmost" : " normal"));
    }
    say("windows " + std::to_string(windows.size()));
}

// The setting as the system would hand it over, placed in the saver's memory,
// sent to its visible windows or to all of its top-level windows.
void sendPowerSetting(const PROCESS_INFORMATION &saver, const GUID &guid, DWORD value, bool visibleOnly)
{
    const SIZE_T size = offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD);
    std::vector<unsigned char> bytes(size);
    auto *setting = reinterpret_cast<POWERBROADCAST_SETTING *>(bytes.data());
    setting->PowerSetting = guid;
    setting->DataLength = sizeof(DWORD);
    std::memcpy(setting->Data, &value, sizeof value);

    void *there = VirtualAllocEx(saver.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!there || !WriteProcessMemory(saver.hProcess, there, bytes.data(), size, nullptr)) {
        say("unsent " + std::to_string(GetLastError()));
        return;
    }
    const std::vector<HWND> windows = saverWindows(saver.dwProcessId, visibleOnly);
    DWORD error = 0;
    for (HWND window : windows) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                 reinterpret_cast<LPARAM>(there), SMTO_ABORTIFHUNG, 10000, &result))
            error = GetLastError() ? GetLastError() : ERROR_TIMEOUT;
    }
    VirtualFreeEx(saver.hProcess, there, 0, MEM_RELEASE);
    say(error || windows.empty() ? "unsent " + std::to_string(error)
                                 : "sent " + std::to_string(windows.size()));
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        say("usage: powerhost SCR");
        return 2;
    }
    const PROCESS_INFORMATION process = startSaver(argv[1], L"/s");

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "windows") {
            reportWindows(process.dwProcessId);
        } else if (line.rfind("display ", 0) == 0) {
            const std::string state = line.substr(8);
            sendPowerSetting(process, consoleDisplayState, state == "off" ? 0 : state == "dimmed" ? 2 : 1, true);
        } else if (line.rfind("source ", 0) == 0) {
            const std::string source = line.substr(7);
            sendPowerSetting(process, acDcPowerSource, source == "dc" ? 1 : source == "ups" ? 2 : 0, false);
        } else if (line.rfind("wait ", 0) == 0) {
            if (WaitForSingleObject(process.hProcess, std::stoul(line.substr(5))) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process.hProcess, &code);
                say("exit " + std::to_string(code));
            } else {
                say("running");
            }
        } else {
            say("unknown " + line);
        }
    }
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        // Termination is asynchronous: the saver is gone when this returns.
        WaitForSingleObject(process.hProcess, 10000);
    }
    return 0;
}
