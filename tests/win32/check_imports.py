#!/usr/bin/python3
"""The Windows executables stand alone: every DLL they import ships with
Windows itself, none is Qt's or the compiler's runtime. The saver, the
first file named, takes nothing from the folder it was started from: it
imports only KnownDLLs the ordinary way (Windows takes those from its own
folder, whatever lies beside the program), and every other DLL as a delay
import, which its entry point has loaded from the system folder
(platform/systemdlls.h).

    check_imports.py Blobmere.scr [more.exe ...]
"""

import sys

import pefile

# DLLs that are part of every Windows the saver runs on.
SYSTEM_DLLS = {
    "advapi32.dll", "bcrypt.dll", "comdlg32.dll", "crypt32.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll",
    "netapi32.dll", "ole32.dll", "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll",
    "winspool.drv", "ws2_32.dll", "wtsapi32.dll",
}

# The KnownDLLs of Windows 10 and 11 (HKLM\SYSTEM\CurrentControlSet\Control\
# Session Manager\KnownDLLs) that a program may import, with kernel32's own
# (ntdll, kernelbase), which the loader maps before any other.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "gdi32.dll",
    "gdiplus.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "kernelbase.dll", "msctf.dll",
    "msvcrt.dll", "normaliz.dll", "nsi.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "wintrust.dll", "ws2_32.dll",
}


def imports(path):
    """(DLLs imported the ordinary way, DLLs delay-imported), each sorted."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
                                           pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    def names(entries):
        return sorted(entry.dll.decode("ascii").lower() for entry in entries)
    return (names(getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])),
            names(getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])))


def main(paths):
    failed = False
    for index, path in enumerate(paths):
        dlls, delayed = imports(path)
        foreign = [dll for dll in dlls + delayed if dll not in SYSTEM_DLLS and not dll.startswith("api-ms-win-")]
        print(f"{path}: imports {' '.join(dlls)}")
        if delayed:
            # GNU ld 2.40 leaves the delay-import directory empty: the
            # saver's delay imports work all the same, through their thunks.
            print(f"{path}: delay-imports {' '.join(delayed)}")
        if not dlls:
            print("  FAIL: no import table")
            failed = True
        if foreign:
            print(f"  FAIL: not part of Windows: {' '.join(foreign)}")
            failed = True
        unknown = [dll for dll in dlls if dll not in KNOWN_DLLS]
        if index == 0 and unknown:
            print(f"  FAIL: imported the ordinary way, but not KnownDLLs, so looked for beside the saver"
                  f" first: {' '.join(unknown)} (delay-load them: app/CMakeLists.txt)")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
