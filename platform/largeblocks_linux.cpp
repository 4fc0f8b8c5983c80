#include "platform/largeblocks.h"

#include <cstdlib> // says whether the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace largeblocks {

void mapEachFresh()
{
#if defined(__GLIBC__)
    // Setting the threshold, even to its default, is what stops glibc from
    // moving it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace largeblocks
