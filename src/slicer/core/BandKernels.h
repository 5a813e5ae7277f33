#pragma once
// The band slicer's array loops: four points at a time with SSE2, where the target has it (every
// x86-64), or with NEON on aarch64, and eight with AVX, where the target is x86 and the processor
// has AVX. Per lane they perform exactly the operations of the scalar form, in the same order, so
// every loop gives the scalar form's bits. The AVX and NEON loops are in files of their own.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define SLICER_FOUR_KERNEL 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
#define SLICER_NEON_KERNEL 1
#define SLICER_FOUR_KERNEL 1
#endif

#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define SLICER_AVX_KERNEL 1
#endif

namespace slicer {

/// One axis's band values in the loops' constants.
enum BandValue {
    Low,           // c - s
    High,          // c + s
    Width,         // (c + s) - (c - s)
    MiddleLow,     // c - s k
    MiddleSpan,    // (c + s k) - (c - s k)
    LowFace,       // c - E
    LowFaceMoved,  // c - E k
    HighFace,      // c + E
    HighFaceMoved, // c + E k
    BandValueCount
};

/// The constants of the loops as plain floats: the band values per axis, the top three rows of
/// the matrices into root space and back, and the offset added to every point first.
struct BandConstants {
    float band[3][BandValueCount];
    float toRoot[3][4];
    float back[3][4];
    float offset[3];
};

class BandKernels {
public:
    /// Points in a whole chunk of the widest loop, a multiple of every loop's: pieces of an array
    /// that start on it run the same steps on their points as the whole array does.
    static constexpr size_t pointsPerWholeChunk = 64;

#if defined(SLICER_FOUR_KERNEL)
    /// Slices `count` points (a multiple of 4) from `in` to `out`, storing through the caches or
    /// streaming past them (NEON has no streaming stores: it always stores through the caches).
    static void sliceFour(const float* in, float* out, size_t count, const BandConstants& k,
                          bool streaming);
#endif
#if defined(SLICER_AVX_KERNEL)
    /// As sliceFour, eight points at a time (a multiple of 8); only where processorHasAvx().
    static void sliceEight(const float* in, float* out, size_t count, const BandConstants& k,
                           bool streaming);
    static bool processorHasAvx();
#endif
};

#if defined(SLICER_FOUR_KERNEL)
// Stores into a page missing from the TLB wait for its walk, which nothing in the loop starts
// early (the processor's prefetch stops at page ends): each chunk that brings the point this far
// ahead of the output into a new page asks for that page's first line, so that the walk is
// done before the stores reach it (10M points slice in about 15% less time). Static, so that
// each loop's file compiles its own copy for its own instructions.
static inline void prefetchOutputPage(const float* out, size_t chunkFloats) {
    constexpr size_t outputBytesAhead = 12288;
    constexpr size_t pageBytes = 4096;
    uintptr_t ahead = reinterpret_cast<uintptr_t>(out) + outputBytesAhead;
    if (ahead / pageBytes != (ahead - chunkFloats * sizeof(float)) / pageBytes)
        __builtin_prefetch(reinterpret_cast<const char*>(ahead - ahead % pageBytes), 0, 3);
}
#endif

} // namespace slicer
