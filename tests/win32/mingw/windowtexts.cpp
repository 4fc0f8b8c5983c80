// Reads what a window of another program says, as a user would read it off
// the screen: waits for a top-level window titled TITLE, then prints, in
// UTF-8, one line for the window and one for each of its controls at any
// depth: the class, whether it reads right to left, and the text (line
// breaks written as \n).
//
//     windowtexts TITLE [SECONDS]   exit 0 once printed; 1 when no such
//                                   window came within SECONDS (60), with
//                                   the titles there were instead

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// WM_GETTEXT, which Windows passes between processes.
std::wstring textOf(HWND window)
{
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(&text[0]))));
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c == L'\n')
            escaped += L"\\n";
        else if (c != L'\r')
            escaped += c;
    }
    return escaped;
}

// Mirrored layout, or right-to-left reading order: how Windows shows
// Arabic and Hebrew.
bool readsRightToLeft(HWND window)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    return style & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING);
}

void print(HWND window)
{
    wchar_t className[256] = L"";
    GetClassNameW(window, className, 256);
    std::printf("%s\t%s\t%s\n", utf8(className).c_str(), readsRightToLeft(window) ? "rtl" : "ltr",
                utf8(textOf(window)).c_str());
}

BOOL CALLBACK printControl(HWND control, LPARAM)
{
    if (IsWindowVisible(control))
        print(control);
    return TRUE;
}

BOOL CALLBACK collectTitle(HWND window, LPARAM titles)
{
    if (IsWindowVisible(window) && GetWindowTextLengthW(window) > 0)
        *reinterpret_cast<std::wstring *>(titles) += L" \"" + textOf(window) + L"\"";
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    const int seconds = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 60;
    const DWORD start = GetTickCount();
    HWND window = nullptr;
    while (!(window = FindWindowW(nullptr, argv[1])) || !IsWindowVisible(window)) {
        if (GetTickCount() - start > DWORD(seconds) * 1000) {
            std::wstring titles;
            EnumWindows(collectTitle, LPARAM(&titles));
            std::printf("no window titled \"%s\"; there were:%s\n", utf8(argv[1]).c_str(), utf8(titles).c_str());
            return 1;
        }
        Sleep(100);
    }
    print(window);
    EnumChildWindows(window, printControl, 0);
    std::fflush(stdout);
    return 0;
}
