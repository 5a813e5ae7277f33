/*
 * Finds the largest processor cache's size from sysfs, else from sysconf where it offers the level
 * 3 query, else takes 8 MiB; the first call's answer is kept for the whole process.
 */
#include "slicer/core/LastLevelCache.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace slicer {

namespace {

// Bytes of the largest cache that the kernel lists for the first processor, or 0.
size_t kernelLastLevelCacheBytes() {
    size_t largest = 0;
    for (int index = 0; index < 16; ++index) {
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) +
                           "/size");
        size_t size = 0;
        char unit = 0;
        // The first index that is missing or unreadable ends the scan; with none read, the result
        // stays 0 and bytes() falls back.
        if (!(file >> size))
            break;
        file >> unit;
        // "512K" gives 512 * 1024 = 524288; without a letter, unit stays 0 and the number counts
        // as bytes.
        size_t scale = unit == 'K' ? 1024 : unit == 'M' ? 1024 * 1024 : 1;
        largest = std::max(largest, size * scale);
    }
    return largest;
}

} // namespace

size_t LastLevelCache::bytes() {
    static const size_t probed = [] {
        if (size_t listed = kernelLastLevelCacheBytes())
            return listed;
#if defined(_SC_LEVEL3_CACHE_SIZE)
        if (long reported = sysconf(_SC_LEVEL3_CACHE_SIZE); reported > 0)
            return static_cast<size_t>(reported);
#endif
        return size_t{8} << 20;
    }();
    return probed;
}

} // namespace slicer
