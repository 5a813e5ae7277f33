// The AVX form of the band loops, compiled for AVX; see BandKernels.cpp for how the lanes follow
// the scalar form. Each 128-bit half of a register holds the SSE2 form's four-point layout.
// Nothing here is called unless the processor has AVX, and everything here has internal linkage
// or is BandKernels' own, so no AVX code stands in for code that another file shares.

#include "slicer/core/BandKernels.h"

#if defined(SLICER_AVX_KERNEL)

#include <immintrin.h>

namespace slicer {

namespace {

constexpr size_t blocksPerChunk8 = 8; // 64 points: measured fastest for AVX
static_assert(BandKernels::pointsPerWholeChunk % (8 * blocksPerChunk8) == 0);

struct Lanes8 {
    __m256 x, y, z;
};

struct Chunk8 {
    __m256 x[blocksPerChunk8], y[blocksPerChunk8], z[blocksPerChunk8];
};

// Eight points: each 128-bit half holds the four-point layout of the SSE2 form, so the in-half
// shuffles are the same.
inline Lanes8 transposeIn8(const float* p) {
    __m256 a = _mm256_loadu2_m128(p + 12, p);
    __m256 b = _mm256_loadu2_m128(p + 16, p + 4);
    __m256 c = _mm256_loadu2_m128(p + 20, p + 8);
    __m256 x2y2x3y3 = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    __m256 y0z0y1z1 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    return {_mm256_shuffle_ps(a, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0)),
            _mm256_shuffle_ps(y0z0y1z1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0)),
            _mm256_shuffle_ps(y0z0y1z1, c, _MM_SHUFFLE(3, 0, 3, 1))};
}

// The low half of `v` at `low`, the high half at `high`.
template <bool Streaming>
inline void store2(float* high, float* low, __m256 v) {
    if constexpr (Streaming) {
        _mm_stream_ps(low, _mm256_castps256_ps128(v));
        _mm_stream_ps(high, _mm256_extractf128_ps(v, 1));
    } else {
        _mm256_storeu2_m128(high, low, v);
    }
}

template <bool Streaming>
inline void transposeOut8(__m256 x, __m256 y, __m256 z, float* p) {
    __m256 x0x2y0y2 = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    __m256 y1y3z1z3 = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
    __m256 z0z2x1x3 = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
    store2<Streaming>(p + 12, p, _mm256_shuffle_ps(x0x2y0y2, z0z2x1x3, _MM_SHUFFLE(2, 0, 2, 0)));
    store2<Streaming>(p + 16, p + 4,
                      _mm256_shuffle_ps(y1y3z1z3, x0x2y0y2, _MM_SHUFFLE(3, 1, 2, 0)));
    store2<Streaming>(p + 20, p + 8,
                      _mm256_shuffle_ps(z0z2x1x3, y1y3z1z3, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline void load8(const float* in, size_t blocks, const float* offset, Chunk8& p) {
    const __m256 dx = _mm256_set1_ps(offset[0]);
    const __m256 dy = _mm256_set1_ps(offset[1]);
    const __m256 dz = _mm256_set1_ps(offset[2]);
    for (size_t n = 0; n < blocks; ++n) {
        Lanes8 v = transposeIn8(in + 24 * n);
        p.x[n] = _mm256_add_ps(v.x, dx);
        p.y[n] = _mm256_add_ps(v.y, dy);
        p.z[n] = _mm256_add_ps(v.z, dz);
    }
}

inline void row8(const float* m, size_t blocks, const Chunk8& p, __m256* row) {
    const __m256 m0 = _mm256_set1_ps(m[0]);
    const __m256 m1 = _mm256_set1_ps(m[1]);
    const __m256 m2 = _mm256_set1_ps(m[2]);
    const __m256 m3 = _mm256_set1_ps(m[3]);
    for (size_t n = 0; n < blocks; ++n) {
        __m256 sum = _mm256_add_ps(_mm256_mul_ps(m0, p.x[n]), _mm256_mul_ps(m1, p.y[n]));
        row[n] = _mm256_add_ps(_mm256_add_ps(sum, _mm256_mul_ps(m2, p.z[n])), m3);
    }
}

inline void map8(const float (*rows)[4], size_t blocks, const Chunk8& p, Chunk8& q) {
    row8(rows[0], blocks, p, q.x);
    row8(rows[1], blocks, p, q.y);
    row8(rows[2], blocks, p, q.z);
}

// The lanes of `ifTrue` where the sign bit of `mask` is set, else of `ifFalse`. Written out
// because GCC 12 turns _mm256_blendv_ps on AVX without AVX2 into a branch per lane.
inline __m256 blend8(__m256 ifFalse, __m256 ifTrue, __m256 mask) {
    __m256 result;
    asm("vblendvps %3, %2, %1, %0" : "=x"(result) : "x"(ifFalse), "x"(ifTrue), "x"(mask));
    return result;
}

// Ordered, quiet comparisons: false for not-a-number, as the scalar ones are.
inline void band8(const float* b, size_t blocks, __m256* axis) {
    const __m256 low = _mm256_set1_ps(b[Low]);
    const __m256 high = _mm256_set1_ps(b[High]);
    const __m256 width = _mm256_set1_ps(b[Width]);
    const __m256 middleLow = _mm256_set1_ps(b[MiddleLow]);
    const __m256 middleSpan = _mm256_set1_ps(b[MiddleSpan]);
    const __m256 lowFace = _mm256_set1_ps(b[LowFace]);
    const __m256 lowFaceMoved = _mm256_set1_ps(b[LowFaceMoved]);
    const __m256 highFace = _mm256_set1_ps(b[HighFace]);
    const __m256 highFaceMoved = _mm256_set1_ps(b[HighFaceMoved]);
    for (size_t n = 0; n < blocks; ++n) {
        __m256 a = axis[n];
        __m256 isLow = _mm256_cmp_ps(a, low, _CMP_LE_OQ);
        __m256 isEnd = _mm256_or_ps(isLow, _mm256_cmp_ps(a, high, _CMP_GE_OQ));
        __m256 face = blend8(highFace, lowFace, isLow);
        __m256 moved = blend8(highFaceMoved, lowFaceMoved, isLow);
        __m256 endResult = _mm256_sub_ps(moved, _mm256_sub_ps(face, a));
        __m256 t = _mm256_div_ps(_mm256_sub_ps(a, low), width);
        __m256 middleResult = _mm256_add_ps(middleLow, _mm256_mul_ps(middleSpan, t));
        axis[n] = blend8(middleResult, endResult, isEnd);
    }
}

template <bool Streaming>
inline void store8(const Chunk8& p, size_t blocks, float* out) {
    for (size_t n = 0; n < blocks; ++n)
        transposeOut8<Streaming>(p.x[n], p.y[n], p.z[n], out + 24 * n);
}

// Slices `blocks` blocks of eight points, at most a chunk.
template <bool Streaming>
inline void sliceChunk8(const float* in, float* out, size_t blocks, const BandConstants& k) {
    Chunk8 p;
    Chunk8 q;
    load8(in, blocks, k.offset, p);
    map8(k.toRoot, blocks, p, q);
    band8(k.band[0], blocks, q.x);
    band8(k.band[1], blocks, q.y);
    band8(k.band[2], blocks, q.z);
    map8(k.back, blocks, q, p);
    store8<Streaming>(p, blocks, out);
}

// Arrays beyond the caches: a chunk's steps take long enough that the processor's own prefetch
// falls behind the loads, so each chunk asks for the input of a chunk further on (measured on
// 10M points).
constexpr size_t prefetchChunksAhead = 16;
constexpr size_t floatsPerLine = 16;

inline void prefetchChunk8(const float* in) {
    for (size_t i = 0; i < 24 * blocksPerChunk8; i += floatsPerLine)
        _mm_prefetch(reinterpret_cast<const char*>(in + i), _MM_HINT_T0);
}

// Slices `count` points, a multiple of 8.
template <bool Streaming>
void slice8(const float* in, float* out, size_t count, const BandConstants& k) {
    const size_t chunkFloats = 24 * blocksPerChunk8;
    size_t chunks = count / (8 * blocksPerChunk8);
    for (size_t i = 0; i < chunks; ++i, in += chunkFloats, out += chunkFloats) {
        if (i + prefetchChunksAhead < chunks)
            prefetchChunk8(in + prefetchChunksAhead * chunkFloats);
        prefetchOutputPage(out, chunkFloats);
        sliceChunk8<Streaming>(in, out, blocksPerChunk8, k);
    }
    if (size_t blocks = count / 8 % blocksPerChunk8)
        sliceChunk8<Streaming>(in, out, blocks, k);
}

} // namespace

void BandKernels::sliceEight(const float* in, float* out, size_t count, const BandConstants& k,
                             bool streaming) {
    (streaming ? slice8<true> : slice8<false>)(in, out, count, k);
}

} // namespace slicer

#endif
