#include "platform/systemdlls.h"

#include <windows.h>

#include <delayimp.h>

#include <cstddef>
#include <cstdint>

// The C runtime's start of a GUI program and of a console program
// (MinGW-w64's crtexe.c), which run the program and end the process with
// its result.
extern "C" int WinMainCRTStartup();
extern "C" int mainCRTStartup();

// The delay-import descriptor of each DLL the program delay-loads, then
// null (cmake/delayload.cmake writes them). GNU ld 2.40 leaves the PE's
// delay-import directory empty, where __HrLoadAllImportsForDll looks.
extern "C" const ImgDelayDescr *const blobmereDelayImports[];

// MinGW-w64's delay-load helper (its delayimp.c), which the thunks call:
// binds one import of the descriptor's DLL and returns it.
extern "C" FARPROC WINAPI __delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC *entry);

// The image the descriptors' addresses are relative to.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// From libloaderapi.h, which older MinGW-w64 headers leave out.
const DWORD searchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32

bool defaultDirectoriesSet = false;

// The DLL named name (ASCII, as a delay-import table holds it) from the
// system folder and nowhere else; null when it is not there.
HMODULE loadFromSystemFolder(const char *name)
{
    wchar_t path[MAX_PATH + 1];
    const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
    if (folderLength == 0 || folderLength >= MAX_PATH)
        return nullptr;
    UINT length = folderLength;
    path[length++] = L'\\';
    for (const char *c = name; *c; ++c) {
        // A name with a folder in it is no system DLL's.
        if (length >= MAX_PATH || *c == '\\' || *c == '/' || *c == ':')
            return nullptr;
        path[length++] = wchar_t(static_cast<unsigned char>(*c));
    }
    path[length] = L'\0';
    // The DLL's own imports come from the system folder as well: through the
    // default directories where they are set, else through the search that
    // starts in the loaded DLL's own folder.
    return LoadLibraryExW(path, nullptr, defaultDirectoriesSet ? searchSystem32 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC WINAPI beforeDelayLoad(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary || !info || !info->szDll)
        return nullptr;
    const HMODULE module = loadFromSystemFolder(info->szDll);
    // Given null, the helper calls LoadLibraryA on the bare name: with the
    // default directories set that searches the system folder only and
    // fails as a missing import does; without them it would search this
    // program's folder first, so the run ends as the loader ends a program
    // whose import is missing.
    if (!module && !defaultDirectoriesSet)
        ExitProcess(ERROR_MOD_NOT_FOUND);
    return reinterpret_cast<FARPROC>(module);
}

template<typename T>
T *inImage(const ImgDelayDescr *descriptor, DWORD address)
{
    if (descriptor->grAttrs & dlattrRva)
        return reinterpret_cast<T *>(reinterpret_cast<char *>(&__ImageBase) + address);
    return reinterpret_cast<T *>(std::uintptr_t(address));
}

// Binds each function of the descriptor's DLL through the helper the thunks
// call, which loads the DLL the first time (beforeDelayLoad).
void bindAll(const ImgDelayDescr *descriptor)
{
    FARPROC *entries = inImage<FARPROC>(descriptor, descriptor->rvaIAT);
    const IMAGE_THUNK_DATA *names = inImage<const IMAGE_THUNK_DATA>(descriptor, descriptor->rvaINT);
    for (std::size_t i = 0; names[i].u1.AddressOfData; ++i)
        __delayLoadHelper2(descriptor, &entries[i]);
}

} // namespace

namespace {

void loadSystemDllsOnly()
{
    SetDllDirectoryW(L"");
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI *)(DWORD);
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void *>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories)
        defaultDirectoriesSet = setDefaultDllDirectories(searchSystem32) != FALSE;
    __pfnDliNotifyHook2 = beforeDelayLoad;
    // Every delay import bound now, before the program runs: the lazy path
    // through dlltool 2.40's thunk loses the floating-point arguments
    // (XMM0 to XMM3) of each function's first call. A DLL or function that
    // cannot be found fails in the helper as it would at its first call.
    for (const ImgDelayDescr *const *descriptor = blobmereDelayImports; *descriptor; ++descriptor)
        bindAll(*descriptor);
}

} // namespace

extern "C" int blobmereEntryPoint()
{
    loadSystemDllsOnly();
    return WinMainCRTStartup();
}

extern "C" int blobmereConsoleEntryPoint()
{
    loadSystemDllsOnly();
    return mainCRTStartup();
}
