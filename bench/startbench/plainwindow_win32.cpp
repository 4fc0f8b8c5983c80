// The plain window the start-up benchmark sets the saver beside under wine:
// a full-screen Win32 popup of one colour (#3080c0) that a key ends. With
// --host it is a screen-saver host instead: a window with a preview area,
// whose handle it prints in decimal; it ends when its standard input closes.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

LRESULT CALLBACK plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Posts a close to the host window once standard input ends.
DWORD WINAPI watchInput(void *window)
{
    char buffer[64];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    PostMessageW(HWND(window), WM_CLOSE, 0, 0);
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    const bool host = std::wcsstr(commandLine, L"--host") != nullptr;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = plainProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = CreateSolidBrush(RGB(0x30, 0x80, 0xc0));
    windowClass.lpszClassName = L"BlobmerePlainWindow";
    RegisterClassW(&windowClass);
    HWND window;
    if (host) {
        window = CreateWindowExW(0, windowClass.lpszClassName, L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 100, 100, 400, 320, nullptr, nullptr, instance, nullptr);
        HWND area = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 40, 320, 240,
                                    window, nullptr, instance, nullptr);
        std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(area)));
        std::fflush(stdout);
        CreateThread(nullptr, 0, watchInput, window, 0, nullptr);
    } else {
        window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Plain", WS_POPUP,
                                 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
