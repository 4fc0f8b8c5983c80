# Development builds compile through ccache (-DBLOBMERE_CCACHE=ON, which
# tools/build.sh and tools/build-windows.sh give), so that a fresh clone on a
# machine that has built the same sources before compiles only what changed.
# Paths below the checkout are hashed relative to it, so clones in other
# folders share one cache, kept with the project's other caches. The builds
# that prove two builds give the same bytes (the Debian package, the Windows
# release) never use it: they compile everything.
option(BLOBMERE_CCACHE "Compile through ccache (development builds)" OFF)
if(NOT BLOBMERE_CCACHE)
    return()
endif()
find_program(CCACHE ccache REQUIRED)
if(DEFINED ENV{BLOBMERE_CACHE})
    set(blobmere_ccache_dir "$ENV{BLOBMERE_CACHE}/ccache")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(blobmere_ccache_dir "$ENV{XDG_CACHE_HOME}/blobmere/ccache")
else()
    set(blobmere_ccache_dir "$ENV{HOME}/.cache/blobmere/ccache")
endif()
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DIR=${blobmere_ccache_dir}
    CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true ${CCACHE})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
