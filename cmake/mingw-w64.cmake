# Cross-compiling for 64-bit Windows with Debian's MinGW-w64, posix thread
# model. Everything the Windows build does differently from a native one
# because it is cross-compiled lives here.
#
# Qt for Windows comes in through CMAKE_PREFIX_PATH (tools/build-windows.sh
# passes the one tools/qt-windows.sh built).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${mingw_triple}-gcc-posix ${mingw_triple}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_triple}-g++-posix ${mingw_triple}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_triple}-windres)

# Libraries and headers come from the MinGW-w64 tree, CMake packages (Qt)
# from the prefixes given too;
# programs that run during the build (moc, rcc) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# One self-contained executable: the C++ runtime, libgcc and winpthread are
# linked in, so nothing but Windows' own DLLs is needed beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# A zero link time in the PE header rather than the clock's: two builds of one
# commit give the same bytes.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")

# Release builds leave out symbols and the parts of the static Qt that
# nothing calls.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s -Wl,--gc-sections")
