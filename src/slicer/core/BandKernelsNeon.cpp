// The NEON form of the four-point band loop on aarch64; see BandKernels.cpp for how the lanes
// follow the scalar form. It has the SSE2 form's steps, in chunks of its own size. NEON's
// de-interleaving loads and interleaving stores do the transposes, vbslq the selections (exact on
// the bits), and every product and sum is its own instruction: a fused multiply-add (vfmaq, vmlaq)
// rounds once where the scalar form rounds twice, so none is used (and -ffp-contract=off keeps the
// compiler from fusing them). NEON has no streaming stores: the results always go through the
// caches.

#include "slicer/core/BandKernels.h"

#if defined(SLICER_NEON_KERNEL)

#include <arm_neon.h>

namespace slicer {

namespace {

// 8 points: of 2, 4 and 8 blocks the fewest instructions per point (bench/arm64-instructions),
// since larger chunks no longer fit NEON's 32 registers and go through the stack.
constexpr size_t blocksPerChunkNeon = 2;
static_assert(BandKernels::pointsPerWholeChunk % (4 * blocksPerChunkNeon) == 0);

struct ChunkNeon {
    float32x4_t x[blocksPerChunkNeon], y[blocksPerChunkNeon], z[blocksPerChunkNeon];
};

inline void loadNeon(const float* in, size_t blocks, const float* offset, ChunkNeon& p) {
    const float32x4_t dx = vdupq_n_f32(offset[0]);
    const float32x4_t dy = vdupq_n_f32(offset[1]);
    const float32x4_t dz = vdupq_n_f32(offset[2]);
    for (size_t n = 0; n < blocks; ++n) {
        float32x4x3_t v = vld3q_f32(in + 12 * n);
        p.x[n] = vaddq_f32(v.val[0], dx);
        p.y[n] = vaddq_f32(v.val[1], dy);
        p.z[n] = vaddq_f32(v.val[2], dz);
    }
}

// The row's first three entries multiply by lane (exactly a multiply by that entry).
inline void rowNeon(const float* m, size_t blocks, const ChunkNeon& p, float32x4_t* row) {
    const float32x4_t r = vld1q_f32(m);
    const float32x4_t m3 = vdupq_laneq_f32(r, 3);
    for (size_t n = 0; n < blocks; ++n) {
        float32x4_t sum = vaddq_f32(vmulq_laneq_f32(p.x[n], r, 0), vmulq_laneq_f32(p.y[n], r, 1));
        row[n] = vaddq_f32(vaddq_f32(sum, vmulq_laneq_f32(p.z[n], r, 2)), m3);
    }
}

inline void mapNeon(const float (*rows)[4], size_t blocks, const ChunkNeon& p, ChunkNeon& q) {
    rowNeon(rows[0], blocks, p, q.x);
    rowNeon(rows[1], blocks, p, q.y);
    rowNeon(rows[2], blocks, p, q.z);
}

// The constants come in two loads of four and spread to all lanes from there.
inline void bandNeon(const float* b, size_t blocks, float32x4_t* axis) {
    static_assert(Low == 0 && MiddleSpan == 4 && HighFaceMoved == 8);
    const float32x4_t first = vld1q_f32(b);
    const float32x4_t second = vld1q_f32(b + 4);
    const float32x4_t low = vdupq_laneq_f32(first, Low);
    const float32x4_t high = vdupq_laneq_f32(first, High);
    const float32x4_t width = vdupq_laneq_f32(first, Width);
    const float32x4_t middleLow = vdupq_laneq_f32(first, MiddleLow);
    const float32x4_t middleSpan = vdupq_laneq_f32(second, MiddleSpan - 4);
    const float32x4_t lowFace = vdupq_laneq_f32(second, LowFace - 4);
    const float32x4_t lowFaceMoved = vdupq_laneq_f32(second, LowFaceMoved - 4);
    const float32x4_t highFace = vdupq_laneq_f32(second, HighFace - 4);
    const float32x4_t highFaceMoved = vld1q_dup_f32(b + HighFaceMoved);
    for (size_t n = 0; n < blocks; ++n) {
        float32x4_t a = axis[n];
        uint32x4_t isLow = vcleq_f32(a, low);
        uint32x4_t isEnd = vorrq_u32(isLow, vcgeq_f32(a, high));
        float32x4_t face = vbslq_f32(isLow, lowFace, highFace);
        float32x4_t moved = vbslq_f32(isLow, lowFaceMoved, highFaceMoved);
        float32x4_t endResult = vsubq_f32(moved, vsubq_f32(face, a));
        float32x4_t t = vdivq_f32(vsubq_f32(a, low), width);
        float32x4_t middleResult = vaddq_f32(middleLow, vmulq_f32(middleSpan, t));
        axis[n] = vbslq_f32(isEnd, endResult, middleResult);
    }
}

inline void storeNeon(const ChunkNeon& p, size_t blocks, float* out) {
    for (size_t n = 0; n < blocks; ++n) {
        const float32x4x3_t v = {{p.x[n], p.y[n], p.z[n]}};
        vst3q_f32(out + 12 * n, v);
    }
}

// Slices `blocks` blocks of four points, at most a chunk; inlined into both its calls, so that
// the call for whole chunks is compiled for their fixed count.
[[gnu::always_inline]] inline void sliceChunkNeon(const float* in, float* out, size_t blocks,
                                                  const BandConstants& k) {
    ChunkNeon p;
    ChunkNeon q;
    loadNeon(in, blocks, k.offset, p);
    mapNeon(k.toRoot, blocks, p, q);
    bandNeon(k.band[0], blocks, q.x);
    bandNeon(k.band[1], blocks, q.y);
    bandNeon(k.band[2], blocks, q.z);
    mapNeon(k.back, blocks, q, p);
    storeNeon(p, blocks, out);
}

} // namespace

void BandKernels::sliceFour(const float* in, float* out, size_t count, const BandConstants& k,
                            bool /*streaming*/) {
    const size_t chunkFloats = 12 * blocksPerChunkNeon;
    size_t chunks = count / (4 * blocksPerChunkNeon);
    for (size_t i = 0; i < chunks; ++i, in += chunkFloats, out += chunkFloats) {
        prefetchOutputPage(out, chunkFloats);
        sliceChunkNeon(in, out, blocksPerChunkNeon, k);
    }
    if (size_t blocks = count / 4 % blocksPerChunkNeon)
        sliceChunkNeon(in, out, blocks, k);
}

} // namespace slicer

#endif
