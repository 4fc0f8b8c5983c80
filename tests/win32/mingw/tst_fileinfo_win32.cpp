// Blobmere.scr's version record and icon as Windows itself reads them: the
// version API that Explorer's properties page uses, and LoadImage on the
// icon group at the sizes the shell asks for.
//
//     tst_fileinfo_win32 PATH-TO-Blobmere.scr VERSION
//
// VERSION is the project's four numbers, "a.b.c.d"; exit code 1 on any
// failure.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Raised by check() and read by wmain for the closing line and the exit code, so one failed check
// does not stop the ones after it.
int failures = 0;

// Prints detail on a pass as well as on a failure, so the log also shows the values that were
// accepted. The flush after each line keeps the results so far if a later call crashes the
// program.
void check(bool ok, const std::string &what, const std::string &detail = std::string())
{
    if (!ok)
        ++failures;
    std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
}

// For printing only: every UTF-16 unit from 128 up becomes "?", so different texts can look alike
// here. The checks compare the wide strings instead.
std::string narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? char(c) : '?';
    return out;
}

// An unsigned long has 32 bits on Windows, so the longest text is "0x" and eight digits, which
// fits in the buffer with its null.
std::string hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// The four numbers of "a.b.c.d", two to a 32-bit word as the fixed part of
// the record holds them: { a << 16 | b, c << 16 | d }.
struct VersionWords
{
    unsigned long high = 0;
    unsigned long low = 0;
};

VersionWords versionWords(const std::wstring &version)
{
    // A number that the version text lacks stays 0: "1.2" is read as 1.2.0.0.
    unsigned long parts[4] = {};
    std::swscanf(version.c_str(), L"%lu.%lu.%lu.%lu", &parts[0], &parts[1], &parts[2], &parts[3]);
    return { parts[0] << 16 | parts[1], parts[2] << 16 | parts[3] };
}

void checkVersionRecord(const std::wstring &path, const std::wstring &version)
{
    const VersionWords words = versionWords(version);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    check(size > 0, "GetFileVersionInfoSize finds a version record");
    if (size == 0)
        return;
    std::vector<char> data(size);
    check(GetFileVersionInfoW(path.c_str(), 0, size, data.data()) != FALSE, "GetFileVersionInfo");

    // VerQueryValue points value into data and allocates nothing, so data must outlive each use of
    // value and nothing is freed.
    void *value = nullptr;
    UINT length = 0;
    const bool fixed = VerQueryValueW(data.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO);
    check(fixed, "the fixed part is there");
    if (fixed) {
        const auto *info = static_cast<const VS_FIXEDFILEINFO *>(value);
        const struct { const char *name; unsigned long got, want; } fields[] = {
            { "signature", info->dwSignature, 0xFEEF04BDul },
            { "file version high", info->dwFileVersionMS, words.high },
            { "file version low", info->dwFileVersionLS, words.low },
            { "product version high", info->dwProductVersionMS, words.high },
            { "product version low", info->dwProductVersionLS, words.low },
            { "file flags mask", info->dwFileFlagsMask, 0x3f },
            { "file flags", info->dwFileFlags, 0 },
            { "file OS", info->dwFileOS, 0x4 },
            { "file type", info->dwFileType, 0x1 },
            { "file subtype", info->dwFileSubtype, 0 },
        };
        for (const auto &field : fields)
            check(field.got == field.want, field.name, "got " + hex(field.got) + ", want " + hex(field.want));
    }

    // One language and code page pair is two WORDs, 4 bytes. A record listing two translations
    // would give 8 and fail here.
    const bool translation = VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length)
        && length == 2 * sizeof(WORD);
    check(translation, "one translation");
    if (translation) {
        const WORD *pair = static_cast<const WORD *>(value);
        check(pair[0] == 0x0409 && pair[1] == 0x04b0, "translation is US English, code page 1200",
              hex(pair[0]) + " " + hex(pair[1]));
    }

    const struct { const wchar_t *name; const wchar_t *want; } strings[] = {
        { L"CompanyName", L"" },
        { L"FileDescription", L"" },
        { L"FileVersion", version.c_str() },
        { L"LegalCopyright", L"" },
        { L"OriginalFilename", L"Blobmere.scr" },
        { L"ProductName", L"Blobmere" },
        { L"ProductVersion", version.c_str() },
    };
    for (const auto &string : strings) {
        // The block's name is the translation pair in hexadecimal, language first: 0409 and 04b0.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + string.name;
        const bool found = VerQueryValueW(data.data(), key.c_str(), &value, &length);
        // The length counts the terminating null, which an empty value may leave out.
        const std::wstring got = found && length > 0 ? std::wstring(static_cast<const wchar_t *>(value)) : std::wstring();
        check(found && got == string.want, narrow(string.name),
              found ? "\"" + narrow(got) + "\"" : std::string("missing"));
    }
}

void checkIcons(const std::wstring &path)
{
    // Mapped as data, the executable runs none of its code and has no imports resolved; only its
    // resources can be reached.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "the executable loads as a resource module");
    if (!module)
        return;
    for (int size : { 16, 32, 48, 256 }) {
        const std::string what = "IDI_ICON1 at " + std::to_string(size);
        HICON icon = static_cast<HICON>(LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, size, size, 0));
        if (!icon) {
            check(false, what, "LoadImage failed, error " + std::to_string(GetLastError()));
            continue;
        }
        ICONINFO info = {};
        BITMAP colour = {};
        // GetIconInfo makes new bitmaps that the caller must delete. A black-and-white icon has no
        // colour bitmap, which counts as a failure here.
        const bool read = GetIconInfo(icon, &info) && info.hbmColor
            && GetObjectW(info.hbmColor, sizeof colour, &colour) == sizeof colour;
        check(read && colour.bmWidth == size && colour.bmHeight == size && colour.bmBitsPixel == 32, what,
              read ? std::to_string(colour.bmWidth) + "x" + std::to_string(colour.bmHeight) + ", "
                         + std::to_string(colour.bmBitsPixel) + " bits"
                   : std::string("no colour bitmap"));
        // Since info starts zeroed, both handles are null if GetIconInfo failed. The icon was
        // loaded without LR_SHARED, so it must be destroyed as well.
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
}

} // namespace

// Exit code 2 marks wrong usage, apart from 1 for failed checks. The icons are checked even when
// the version record is missing.
int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::printf("usage: tst_fileinfo_win32 PATH-TO-Blobmere.scr VERSION\n");
        return 2;
    }
    checkVersionRecord(argv[1], argv[2]);
    checkIcons(argv[1]);
    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
