#pragma once
// Bullet's heap, which the physics bodies share. Blocks of up to 1 KB (nearly all of them:
// broadphase handles, tree nodes, shapes, contact algorithms, the bodies themselves) are cut
// from 64 KB slabs, each slab of one block size, and a freed block goes onto the free list of its
// size. Freeing the hundreds of thousands of blocks of a large world then writes each block once,
// where the C allocator would merge it with its free neighbours, whose links lie all over the
// heap: the time per block stays the same however large the world. Slabs are kept for reuse while
// the program runs. Larger blocks come from the C allocator, laid out as Bullet lays out its own,
// so that blocks Bullet made before install() are freed here as well.

#include <cstddef>

namespace platform {

class BulletMemory {
public:
    /// From now on, Bullet takes its blocks from here; calls after the first do nothing.
    static void install();
    /// Blocks asked for since the program started, by Bullet or the bodies (benchmarks count
    /// them).
    static size_t requests();
};

} // namespace platform
