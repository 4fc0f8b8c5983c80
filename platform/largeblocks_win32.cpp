#include "platform/largeblocks.h"

namespace largeblocks {

// The Windows heap keeps no threshold that frees move.
void mapEachFresh()
{
}

} // namespace largeblocks
