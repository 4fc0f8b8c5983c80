#ifndef CHECKS_H
#define CHECKS_H

#include <cstdio>
#include <string>

// The checks of a Qt-free Windows test program: each prints "ok" or "FAIL"
// and what it checked, and the program ends with checksResult().
namespace checks {

inline int failures = 0;
inline int count = 0;

} // namespace checks

inline void check(bool ok, const std::string &what, const std::string &detail = std::string())
{
    ++checks::count;
    if (ok) {
        std::printf("ok   %s\n", what.c_str());
    } else {
        ++checks::failures;
        std::printf("FAIL %s%s%s\n", what.c_str(), detail.empty() ? "" : ": ", detail.c_str());
    }
    std::fflush(stdout);
}

// The summary line; the exit code: 1 when any check failed.
inline int checksResult()
{
    std::printf("%d checks, %d failed\n", checks::count, checks::failures);
    return checks::failures == 0 ? 0 : 1;
}

#endif // CHECKS_H
