#include "platform/displayloss.h"

#include <cstdio>
#include <cstdlib>

// Windows' display does not go while a program runs on it: nothing to watch.
namespace displayloss {

Watch::Watch(int)
{
}

Watch::~Watch() = default;

void Watch::applicationMade() const
{
}

void endRun(const char *what)
{
    std::fprintf(stderr, "The %s connection broke.\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace displayloss
