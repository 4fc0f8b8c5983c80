#!/usr/bin/python3
"""The Windows executables stand alone: every DLL they import ships with
Windows itself, none is Qt's or the compiler's runtime.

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


def imports(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    return sorted(entry.dll.decode("ascii").lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))


def main(paths):
    failed = False
    for path in paths:
        dlls = imports(path)
        foreign = [dll for dll in dlls if dll not in SYSTEM_DLLS and not dll.startswith("api-ms-win-")]
        print(f"{path}: imports {' '.join(dlls)}")
        if not dlls:
            print("  FAIL: no import table")
            failed = True
        if foreign:
            print(f"  FAIL: not part of Windows: {' '.join(foreign)}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
