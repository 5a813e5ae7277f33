#pragma once
// While one lives, glibc's allocator merges every block freed with its free neighbours at once,
// instead of setting small blocks aside to merge them later in a pass of its own: freeing a whole
// world's objects then goes over their memory once, while it is at hand, rather than a second
// time when it is long out of the caches. With another C library it does nothing.

namespace platform {

class MassRelease {
public:
    MassRelease();
    /// Small blocks are set aside again, up to glibc's default size.
    ~MassRelease();
    MassRelease(const MassRelease&) = delete;
    MassRelease& operator=(const MassRelease&) = delete;
};

} // namespace platform
