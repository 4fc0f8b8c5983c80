// Prints the user's language as Windows tells it to programs, in one line:
// the user uiLanguage language (GetUserDefaultUILanguage), the first of the
// preferred ones (GetUserPreferredUILanguages, which Qt reads), and the
// user's locale (GetUserDefaultLocaleName), each by its name:
//
//     uilanguage   prints e.g. "de-DE de-DE de-DE", exit 0

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    char bytes[LOCALE_NAME_MAX_LENGTH * 4] = "?";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

} // namespace

int wmain()
{
    wchar_t uiLanguage[LOCALE_NAME_MAX_LENGTH] = L"?";
    LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), uiLanguage, LOCALE_NAME_MAX_LENGTH, 0);

    // A list of names, each ended by a null character.
    wchar_t preferred[LOCALE_NAME_MAX_LENGTH * 8] = L"?";
    ULONG count = 0;
    ULONG size = LOCALE_NAME_MAX_LENGTH * 8;
    GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, preferred, &size);

    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = L"?";
    GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);

    std::printf("%s %s %s\n", utf8(uiLanguage).c_str(), utf8(preferred).c_str(), utf8(locale).c_str());
    return 0;
}
