#pragma once
// The size of the processor's last-level cache, which tells the band slicer when an array is
// too large to be worth caching.

#include <cstddef>

namespace slicer {

class LastLevelCache {
public:
    /// In bytes: as the kernel lists it, which in a virtual machine is the guest's share (the C
    /// library asks the processor, which may name the host's whole cache); else as the C library
    /// reports it; else a common size. Probed once.
    static size_t bytes();
};

} // namespace slicer
