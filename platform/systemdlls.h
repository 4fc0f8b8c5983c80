#ifndef SYSTEMDLLS_H
#define SYSTEMDLLS_H

// Windows looks for a DLL beside the executable, and in the working folder,
// before it looks in its own folder, unless the DLL is one of its KnownDLLs:
// a file of such a name put beside a downloaded Blobmere.scr would run
// inside it. Blobmere.scr therefore imports only a few KnownDLLs the
// ordinary way; every other DLL it needs is delay-loaded
// (cmake/delayload.cmake), and its entry point, which runs before the C
// runtime, anything of Qt's and any delay-loaded DLL, limits DLL loading to
// the system folder:
//
//   - SetDllDirectoryW(L"") takes the working folder out of the search;
//   - SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), where Windows
//     has it (Windows 8 on, and Windows 7 with KB2533623), makes every later
//     LoadLibrary by name, Qt's loads of opengl32.dll and the rest included,
//     search the system folder only;
//   - the delay-load helper loads each delay-loaded DLL by its full path in
//     the system folder, which holds on Windows 7 without that update too;
//   - every delay import is then bound at once, before the C runtime starts.
//
// Only the Windows build has it; nothing calls it by name: the linker makes
// blobmereEntryPoint the executable's entry point
// (blobmere_system_dlls_only() in cmake/delayload.cmake), which goes on into
// the C runtime's start of a GUI program (WinMainCRTStartup);
// blobmereConsoleEntryPoint does the same for a console program's test.
extern "C" int blobmereEntryPoint();
extern "C" int blobmereConsoleEntryPoint();

#endif // SYSTEMDLLS_H
