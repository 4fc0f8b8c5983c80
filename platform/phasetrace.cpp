#include "platform/phasetrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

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

// CPU time the process has used so far, all threads, in microseconds: on
// a busy machine the wall clock stretches with the load, this does not.
long long cpuMicroseconds()
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &t) {
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10;
#else
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
#endif
}

void write(const char *phase, const char *extra)
{
    std::FILE *file = traceFile();
    if (!file)
        return;
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const long long cpu = cpuMicroseconds();
    std::fprintf(file, "%lld.%06lld %lld.%06lld %s%s\n", us / 1000000, us % 1000000, cpu / 1000000, cpu % 1000000,
                 phase, extra);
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

void mark(const char *phase, double value)
{
    if (!traceFile())
        return;
    char number[32];
    std::snprintf(number, sizeof number, " %.3f", value);
    write(phase, number);
}

} // namespace phasetrace
