# The Windows build delay-loads the DLLs it needs that are not KnownDLLs:
# the loader no longer resolves them when a program starts, where Windows
# would look for them beside the executable first; the saver's entry point
# (platform/systemdlls_win32.cpp) has them loaded from the system folder the
# first time one is called. tests/win32/check_imports.py fails when the
# saver imports a DLL outside this list and the KnownDLLs the ordinary way.
#
# MinGW-w64's linker cannot delay-load by itself: for each DLL a
# delay-import library of its exported functions is made here, when CMake
# configures the build, by MinGW-w64's dlltool, and it takes the place of
# the import library in the targets that blobmere_delay_load() names: in the
# link interfaces of the imported targets found so far (the static Qt's,
# OpenGL's), for those targets alone, and by their library search path for
# -lNAME. Include after finding them.
#
# The thunk that dlltool 2.40 puts before the delay-load helper keeps the
# integer argument registers but not XMM0 to XMM3: the first call of each
# function that takes floating-point arguments (glOrtho, glColor4f) would
# get garbage. So the saver binds all its delay imports in its entry point,
# once the search is limited to the system folder, and no call ever goes
# through that thunk; other programs of the build link the import
# libraries as before.
#
# The KnownDLLs that the C runtime and Qt need are delay-loaded as well, but
# for kernel32, msvcrt, advapi32 and ws2_32: a KnownDLL loaded when the
# program starts has its own imports resolved then, before any code of the
# program can run, and where Windows' copy differs from the one the saver
# meets (wine's user32 imports VERSION.dll, which Windows' does not) such an
# import is looked for beside the saver first. Loaded later, through the
# entry point, the system folder alone is searched for them too.
set(BLOBMERE_DELAY_LOADED
    dwmapi netapi32 opengl32 userenv uxtheme version winmm wtsapi32
    gdi32 imm32 ole32 oleaut32 shell32 user32)
set(BLOBMERE_DELAY_LIBRARIES ${CMAKE_BINARY_DIR}/delayload)

find_program(MINGW_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool)
if(NOT MINGW_DLLTOOL)
    message(FATAL_ERROR "dlltool not found (MinGW-w64's binutils: run tools/setup.sh)")
endif()
file(MAKE_DIRECTORY ${BLOBMERE_DELAY_LIBRARIES})

set(blobmere_import_libraries)
foreach(name ${BLOBMERE_DELAY_LOADED})
    find_library(import_library_${name} NAMES lib${name}.a NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
    if(NOT import_library_${name})
        message(FATAL_ERROR "no import library lib${name}.a")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${MINGW_DLLTOOL}
            -DIMPORT_LIBRARY=${import_library_${name}} -DOUTPUT=${BLOBMERE_DELAY_LIBRARIES}/lib${name}.a
            -P ${CMAKE_CURRENT_LIST_DIR}/delaylibrary.cmake
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "no delay-import library for ${name}")
    endif()
    list(APPEND blobmere_import_libraries ${import_library_${name}})
endforeach()

# The delay-import descriptors, for the entry point that binds them.
string(CONCAT descriptors "// Made by cmake/delayload.cmake: the delay-import descriptors of the DLLs\n"
    "// that Blobmere.scr delay-loads, which platform/systemdlls_win32.cpp binds.\n"
    "#include <windows.h>\n\n#include <delayimp.h>\n\n")
set(pointers)
foreach(name ${BLOBMERE_DELAY_LOADED})
    string(APPEND descriptors "extern \"C\" const ImgDelayDescr __DELAY_IMPORT_DESCRIPTOR_lib${name}_a;\n")
    string(APPEND pointers "    &__DELAY_IMPORT_DESCRIPTOR_lib${name}_a,\n")
endforeach()
string(APPEND descriptors "\nextern \"C\" const ImgDelayDescr *const blobmereDelayImports[] = {\n"
    "${pointers}    nullptr,\n};\n")
file(WRITE ${BLOBMERE_DELAY_LIBRARIES}/delayimports.cpp.new "${descriptors}")
file(COPY_FILE ${BLOBMERE_DELAY_LIBRARIES}/delayimports.cpp.new ${BLOBMERE_DELAY_LIBRARIES}/delayimports.cpp
    ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/delaylibrary.cmake
    ${blobmere_import_libraries})

# Qt's CMake files name each system library by the full path find_library
# gave them; a target with BLOBMERE_DELAY_LOAD set links the delay-import
# library in its place.
get_property(blobmere_imported_targets DIRECTORY PROPERTY IMPORTED_TARGETS)
foreach(target ${blobmere_imported_targets})
    foreach(property INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(NOT value)
            continue()
        endif()
        set(replaced "${value}")
        foreach(name ${BLOBMERE_DELAY_LOADED})
            string(REPLACE "${import_library_${name}}"
                "$<IF:$<BOOL:$<TARGET_PROPERTY:BLOBMERE_DELAY_LOAD>>,${BLOBMERE_DELAY_LIBRARIES}/lib${name}.a,${import_library_${name}}>"
                replaced "${replaced}")
        endforeach()
        if(NOT replaced STREQUAL value)
            set_target_properties(${target} PROPERTIES ${property} "${replaced}")
        endif()
    endforeach()
endforeach()

# blobmere_system_dlls_only(TARGET [CONSOLE]): TARGET delay-loads the DLLs
# above, and its entry point (platform/systemdlls_win32.cpp, which finds
# their descriptors in blobmereDelayImports) limits the DLL search to the
# system folder and binds them before the C runtime starts: the saver, and
# a test program of the render widget's that draws through those bindings.
# CONSOLE: a console program's C runtime start, not a GUI program's.
function(blobmere_system_dlls_only target)
    cmake_parse_arguments(T "CONSOLE" "" "" ${ARGN})
    set_target_properties(${target} PROPERTIES BLOBMERE_DELAY_LOAD ON)
    target_link_directories(${target} BEFORE PRIVATE ${BLOBMERE_DELAY_LIBRARIES})
    target_sources(${target} PRIVATE ${BLOBMERE_DELAY_LIBRARIES}/delayimports.cpp
        ${PROJECT_SOURCE_DIR}/platform/systemdlls_win32.cpp ${PROJECT_SOURCE_DIR}/platform/systemdlls.h)
    if(T_CONSOLE)
        target_link_options(${target} PRIVATE -Wl,--entry=blobmereConsoleEntryPoint)
    else()
        target_link_options(${target} PRIVATE -Wl,--entry=blobmereEntryPoint)
    endif()
endfunction()
