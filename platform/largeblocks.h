#ifndef LARGEBLOCKS_H
#define LARGEBLOCKS_H

// How the C library hands out large blocks of memory. glibc maps each block
// of 128 KiB or more by itself, fresh from the kernel, whose pages are zero
// and cost nothing until touched; but each time such a block is freed it
// raises that threshold to the block's size, so that later blocks of that
// size come from the heap instead, where calloc must clear every byte. Mesa's
// softpipe allocates some 200 MB of texture tile caches for each OpenGL
// context and touches a few bytes of each tile: once the first context of a
// run has gone (the check's), every later one (Qt's own, the render widget's)
// had its caches cleared byte by byte, 50 to 65 ms a context against 30.
namespace largeblocks {

// Every block of 128 KiB or more is mapped by itself, fresh, for the whole
// run: glibc's threshold stays where it starts. Call first thing in main.
// Nothing to do on Windows, whose heap has no such threshold to move.
void mapEachFresh();

} // namespace largeblocks

#endif // LARGEBLOCKS_H
