#ifndef BUILTPATH_H
#define BUILTPATH_H

#include <QString>

// Where the build put something a test uses: the build's files, the source
// tree, the Windows build beside it. The tests' definitions give such paths
// relative to the build folder (blobmere_built_path in tests/CMakeLists.txt),
// as an absolute path on a compile command would keep ccache from serving a
// clone in another folder with what it compiled for this one. The build
// folder is the nearest folder above the running program that holds
// CMakeCache.txt; outside one the program ends with a message saying so.
QString builtPath(const char *relativeToBuild);

#endif // BUILTPATH_H
