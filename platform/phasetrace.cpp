#include "platform/phasetrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace phasetrace {

namespace {

// The trace file, opened at the first mark; null when nobody asked.
std::FILE *traceFile()
{
    static std::FILE *const file = [] {
        const char *path = std::getenv("BLOBMERE_TRACE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

void write(const char *phase, const char *extra)
{
    std::FILE *file = traceFile();
    if (!file)
        return;
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(file, "%lld.%06lld %s%s\n", us / 1000000, us % 1000000, phase, extra);
    std::fflush(file);
}

} // namespace

void mark(const char *phase)
{
    write(phase, "");
}

void mark(const char *phase, int x, int y, int width, int height)
{
    if (!traceFile())
        return;
    char rect[64];
    std::snprintf(rect, sizeof rect, " %d %d %d %d", x, y, width, height);
    write(phase, rect);
}

} // namespace phasetrace
