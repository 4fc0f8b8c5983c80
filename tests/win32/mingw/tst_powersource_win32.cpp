// The Win32 power-source watch against the notification as Windows delivers
// it (run under wine on Linux): WM_POWERBROADCAST with PBT_POWERSETTINGCHANGE
// and a POWERBROADCAST_SETTING, sent to the top-level windows of this thread,
// which are the watch's: Windows sends it to the window registered for it,
// and the others pass it by. The real saver told the same by a stand-in for
// Windows is tst_winebatterypace's.
//
//     tst_powersource_win32               runs every check, exit code 1 on failure

#include "platform/powersource.h"

#include "checks.h"

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// GUID_ACDC_POWER_SOURCE, whose data is 0 AC, 1 DC (battery), 2 short-term
// (a UPS); and GUID_CONSOLE_DISPLAY_STATE, another setting the same message
// carries.
const GUID acDcPowerSource = { 0x5d3e9a59, 0xe9d5, 0x4b00, { 0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48 } };
const GUID consoleDisplayState = { 0x6fe69556, 0x704a, 0x47a0, { 0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47 } };

BOOL CALLBACK collect(HWND window, LPARAM windows)
{
    reinterpret_cast<std::vector<HWND> *>(windows)->push_back(window);
    return TRUE;
}

std::vector<HWND> threadWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The setting, dataLength bytes of its data given, sent to every window of
// the thread.
void sendSetting(const GUID &setting, DWORD value, DWORD dataLength = sizeof(DWORD))
{
    std::vector<unsigned char> bytes(offsetof(POWERBROADCAST_SETTING, Data) + sizeof(DWORD));
    auto *message = reinterpret_cast<POWERBROADCAST_SETTING *>(bytes.data());
    message->PowerSetting = setting;
    message->DataLength = dataLength;
    std::memcpy(message->Data, &value, sizeof value);
    for (HWND window : threadWindows())
        SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(message));
}

std::string describe(const std::vector<bool> &reports)
{
    std::string words;
    for (bool onBattery : reports)
        words += onBattery ? "battery " : "mains ";
    return words.empty() ? "nothing" : words.substr(0, words.size() - 1);
}

// Each source alone, as Windows sends it on registering: reported once, the
// mains one too.
void checkEachSource()
{
    const struct
    {
        const char *name;
        DWORD value;
        std::vector<bool> expected;
    } rows[] = {
        { "AC", 0, { false } },
        { "DC (battery)", 1, { true } },
        { "short-term (UPS)", 2, { true } },
        { "a value not known", 3, { false } },
    };
    for (const auto &row : rows) {
        std::vector<bool> reports;
        powersource::PowerSourceWatch watch([&reports](bool onBattery) { reports.push_back(onBattery); });
        sendSetting(acDcPowerSource, row.value);
        check(reports == row.expected, std::string("source ") + row.name,
              "reported " + describe(reports) + ", expected " + describe(row.expected));
    }
}

// Changes are reported, the same source again is not, and neither another
// setting nor one whose data is too short.
void checkChanges()
{
    std::vector<bool> reports;
    powersource::PowerSourceWatch watch([&reports](bool onBattery) { reports.push_back(onBattery); });
    sendSetting(acDcPowerSource, 0);
    sendSetting(acDcPowerSource, 1);
    sendSetting(acDcPowerSource, 2);
    sendSetting(consoleDisplayState, 0);
    sendSetting(acDcPowerSource, 0, 0);
    check(watch.onBattery(), "on battery after DC, a UPS and what is not its setting");
    sendSetting(acDcPowerSource, 0);
    const std::vector<bool> expected = { false, true, false };
    check(reports == expected, "each change reported once",
          "reported " + describe(reports) + ", expected " + describe(expected));
}

// The watch's window goes with it, and with it every report.
void checkEnd()
{
    const std::size_t before = threadWindows().size();
    bool reported = false;
    {
        powersource::PowerSourceWatch watch([&reported](bool) { reported = true; });
        // The system may add a window of its own beside it (wine an IME window).
        check(threadWindows().size() > before, "a window while the watch lives");
    }
    check(threadWindows().size() == before, "no window after it");
    sendSetting(acDcPowerSource, 1);
    check(!reported, "no report after it");
}

} // namespace

int main()
{
    checkEachSource();
    checkChanges();
    checkEnd();

    return checksResult();
}
