# Which Qt the saver is built with, and the one place that knows how the two
# differ for CMake. -DBLOBMERE_QT=5 or -DBLOBMERE_QT=6 chooses; without it,
# Qt 6 where its packages are installed, else Qt 5.15. Everything else names
# Qt through the versionless targets and commands (Qt::Core,
# qt_add_binary_resources), which Qt 5.15 provides as well as Qt 6.
#
# Sets BLOBMERE_QT_LIBRARIES: what the saver's library links. Qt 6 moved
# QOpenGLWidget into OpenGLWidgets and QOpenGLBuffer and QOpenGLShaderProgram
# into OpenGL; Qt 5 has them in Widgets and Gui (its own OpenGL module is the
# old QGLWidget one, which the saver does not use). On X11 the preview works
# on Qt's own X connection, which Qt 6 gives through QtGui's native interface
# and Qt 5 through its X11Extras module. On Linux the power source comes
# from UPower over D-Bus (Qt's DBus module); the Windows build has no D-Bus.

set(BLOBMERE_QT "" CACHE STRING "Qt major version to build with: 5 or 6 (empty: 6 where installed, else 5)")
set_property(CACHE BLOBMERE_QT PROPERTY STRINGS "" 5 6)

set(blobmere_qt6_components Core Gui Widgets OpenGL OpenGLWidgets)
set(blobmere_qt5_components Core Gui Widgets)
if(NOT WIN32)
    list(APPEND blobmere_qt6_components DBus)
    list(APPEND blobmere_qt5_components X11Extras DBus)
endif()

if(NOT BLOBMERE_QT)
    # A cross build takes only a Qt 6 given for its target (CMAKE_PREFIX_PATH,
    # Qt6_DIR), never the build machine's own.
    set(where)
    if(CMAKE_CROSSCOMPILING)
        set(where NO_CMAKE_SYSTEM_PATH NO_SYSTEM_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PACKAGE_REGISTRY
            NO_CMAKE_PACKAGE_REGISTRY)
    endif()
    find_package(Qt6 QUIET COMPONENTS ${blobmere_qt6_components} ${where})
    if(Qt6_FOUND)
        set(BLOBMERE_QT 6 CACHE STRING "" FORCE)
    else()
        set(BLOBMERE_QT 5 CACHE STRING "" FORCE)
    endif()
endif()

if(BLOBMERE_QT STREQUAL "6")
    find_package(Qt6 6.2 REQUIRED COMPONENTS ${blobmere_qt6_components})
    set(BLOBMERE_QT_VERSION ${Qt6_VERSION})
    set(BLOBMERE_QT_LIBRARIES Qt::Core Qt::Gui Qt::Widgets Qt::OpenGL Qt::OpenGLWidgets)
    if(NOT WIN32)
        list(APPEND BLOBMERE_QT_LIBRARIES Qt::DBus)
    endif()
elseif(BLOBMERE_QT STREQUAL "5")
    find_package(Qt5 5.15 REQUIRED COMPONENTS ${blobmere_qt5_components})
    set(BLOBMERE_QT_VERSION ${Qt5_VERSION})
    set(BLOBMERE_QT_LIBRARIES Qt::Core Qt::Gui Qt::Widgets)
    if(NOT WIN32)
        list(APPEND BLOBMERE_QT_LIBRARIES Qt::X11Extras Qt::DBus)
    endif()
else()
    message(FATAL_ERROR "BLOBMERE_QT is '${BLOBMERE_QT}': give 5 or 6")
endif()
message(STATUS "Building with Qt ${BLOBMERE_QT_VERSION}")

# Nothing that Qt 5.15 marked for removal compiles, so what builds with Qt 5
# builds with Qt 6 too.
add_compile_definitions(QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# blobmere_find_qt(COMPONENT ...): further modules, of the chosen Qt.
macro(blobmere_find_qt)
    find_package(Qt${BLOBMERE_QT} REQUIRED COMPONENTS ${ARGN})
endmacro()

# Qt's WinMain hands the process's command line to main: Qt 5 calls the
# library WinMain, Qt 6 EntryPoint.
function(blobmere_link_entry_point target)
    if(NOT WIN32)
        return()
    endif()
    foreach(entry Qt5::WinMain Qt6::EntryPointPrivate Qt6::EntryPoint)
        if(TARGET ${entry})
            target_link_libraries(${target} PRIVATE ${entry})
            return()
        endif()
    endforeach()
endfunction()
