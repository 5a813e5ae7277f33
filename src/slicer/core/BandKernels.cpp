#include "slicer/core/BandKernels.h"

namespace slicer {

// The lane code, in an SSE2 form here, an AVX form in BandKernelsAvx.cpp and a NEON form in
// BandKernelsNeon.cpp, performs per lane exactly the operations of the scalar form, in the same
// order: (v + offset), the row sums left to right, the three band results and the selection. Some
// details differ without changing any result:
// - Selection by masks, exact on the bits: with AVX's blend and NEON's vbslq, and in SSE2 as
//   select(m, a, b) = b ^ ((a ^ b) & m).
// - The two end results share their operations: their constants are selected first (the low
//   ones where a <= c - s, which comes first as in the scalar form), then f' - (f - a) is
//   computed once.
// - No clamp of t: in the lanes that take the middle result c - s < a < c + s, and rounding is
//   monotonic, so 0 <= a - (c - s) <= (c + s) - (c - s) and t already lies in 0...1 (or is not a
//   number, which the clamp keeps too). Other lanes discard t, whatever it is.
// Both forms work through chunks of a few blocks of points, one step at a time for the whole
// chunk (load, map into root space, band of each axis, map back, store): a step holds its
// few constants in registers for all its blocks, and its blocks are independent of each other,
// so the processor overlaps them. The transposes between 12 consecutive floats
// x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3 and the lanes x, y, z take five shuffles in and six out.
// Each form stores its results either through the caches or streaming past them (16-byte
// stores on 16-byte boundaries, which every block keeps when the array starts on one).

#if defined(__SSE2__)

namespace {

constexpr size_t blocksPerChunk4 = 4; // 16 points: measured fastest for SSE2
static_assert(BandKernels::pointsPerWholeChunk % (4 * blocksPerChunk4) == 0);

struct Lanes4 {
    __m128 x, y, z;
};

struct Chunk4 {
    __m128 x[blocksPerChunk4], y[blocksPerChunk4], z[blocksPerChunk4];
};

inline Lanes4 transposeIn(const float* p) {
    __m128 a = _mm_loadu_ps(p);
    __m128 b = _mm_loadu_ps(p + 4);
    __m128 c = _mm_loadu_ps(p + 8);
    __m128 x2y2x3y3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    __m128 y0z0y1z1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    return {_mm_shuffle_ps(a, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0)),
            _mm_shuffle_ps(y0z0y1z1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0)),
            _mm_shuffle_ps(y0z0y1z1, c, _MM_SHUFFLE(3, 0, 3, 1))};
}

template <bool Streaming>
inline void store(float* p, __m128 v) {
    if constexpr (Streaming)
        _mm_stream_ps(p, v);
    else
        _mm_storeu_ps(p, v);
}

template <bool Streaming>
inline void transposeOut(__m128 x, __m128 y, __m128 z, float* p) {
    __m128 x0x2y0y2 = _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    __m128 y1y3z1z3 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
    __m128 z0z2x1x3 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
    store<Streaming>(p, _mm_shuffle_ps(x0x2y0y2, z0z2x1x3, _MM_SHUFFLE(2, 0, 2, 0)));
    store<Streaming>(p + 4, _mm_shuffle_ps(y1y3z1z3, x0x2y0y2, _MM_SHUFFLE(3, 1, 2, 0)));
    store<Streaming>(p + 8, _mm_shuffle_ps(z0z2x1x3, y1y3z1z3, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline void load4(const float* in, size_t blocks, const float* offset, Chunk4& p) {
    const __m128 dx = _mm_set1_ps(offset[0]);
    const __m128 dy = _mm_set1_ps(offset[1]);
    const __m128 dz = _mm_set1_ps(offset[2]);
    for (size_t n = 0; n < blocks; ++n) {
        Lanes4 v = transposeIn(in + 12 * n);
        p.x[n] = _mm_add_ps(v.x, dx);
        p.y[n] = _mm_add_ps(v.y, dy);
        p.z[n] = _mm_add_ps(v.z, dz);
    }
}

inline void row4(const float* m, size_t blocks, const Chunk4& p, __m128* row) {
    const __m128 m0 = _mm_set1_ps(m[0]);
    const __m128 m1 = _mm_set1_ps(m[1]);
    const __m128 m2 = _mm_set1_ps(m[2]);
    const __m128 m3 = _mm_set1_ps(m[3]);
    for (size_t n = 0; n < blocks; ++n) {
        __m128 sum = _mm_add_ps(_mm_mul_ps(m0, p.x[n]), _mm_mul_ps(m1, p.y[n]));
        row[n] = _mm_add_ps(_mm_add_ps(sum, _mm_mul_ps(m2, p.z[n])), m3);
    }
}

inline void map4(const float (*rows)[4], size_t blocks, const Chunk4& p, Chunk4& q) {
    row4(rows[0], blocks, p, q.x);
    row4(rows[1], blocks, p, q.y);
    row4(rows[2], blocks, p, q.z);
}

// The end constants are selected as high ^ ((low ^ high) & isLow).
inline void band4(const float* b, size_t blocks, __m128* axis) {
    const __m128 low = _mm_set1_ps(b[Low]);
    const __m128 high = _mm_set1_ps(b[High]);
    const __m128 width = _mm_set1_ps(b[Width]);
    const __m128 middleLow = _mm_set1_ps(b[MiddleLow]);
    const __m128 middleSpan = _mm_set1_ps(b[MiddleSpan]);
    const __m128 highFace = _mm_set1_ps(b[HighFace]);
    const __m128 highFaceMoved = _mm_set1_ps(b[HighFaceMoved]);
    const __m128 faceSwap = _mm_xor_ps(_mm_set1_ps(b[LowFace]), highFace);
    const __m128 movedSwap = _mm_xor_ps(_mm_set1_ps(b[LowFaceMoved]), highFaceMoved);
    for (size_t n = 0; n < blocks; ++n) {
        __m128 a = axis[n];
        __m128 isLow = _mm_cmple_ps(a, low);
        __m128 isEnd = _mm_or_ps(isLow, _mm_cmpge_ps(a, high));
        __m128 face = _mm_xor_ps(highFace, _mm_and_ps(faceSwap, isLow));
        __m128 moved = _mm_xor_ps(highFaceMoved, _mm_and_ps(movedSwap, isLow));
        __m128 endResult = _mm_sub_ps(moved, _mm_sub_ps(face, a));
        __m128 t = _mm_div_ps(_mm_sub_ps(a, low), width);
        __m128 middleResult = _mm_add_ps(middleLow, _mm_mul_ps(middleSpan, t));
        axis[n] = _mm_xor_ps(middleResult, _mm_and_ps(_mm_xor_ps(endResult, middleResult), isEnd));
    }
}

template <bool Streaming>
inline void store4(const Chunk4& p, size_t blocks, float* out) {
    for (size_t n = 0; n < blocks; ++n)
        transposeOut<Streaming>(p.x[n], p.y[n], p.z[n], out + 12 * n);
}

// Slices `blocks` blocks of four points, at most a chunk. Inlined into both its calls, so that
// the call for whole chunks is compiled for their fixed count (clang otherwise keeps one copy
// for both, a fifth slower).
template <bool Streaming>
[[gnu::always_inline]] inline void sliceChunk4(const float* in, float* out, size_t blocks,
                                               const BandConstants& k) {
    Chunk4 p;
    Chunk4 q;
    load4(in, blocks, k.offset, p);
    map4(k.toRoot, blocks, p, q);
    band4(k.band[0], blocks, q.x);
    band4(k.band[1], blocks, q.y);
    band4(k.band[2], blocks, q.z);
    map4(k.back, blocks, q, p);
    store4<Streaming>(p, blocks, out);
}

// Slices `count` points, a multiple of 4.
template <bool Streaming>
void slice4(const float* in, float* out, size_t count, const BandConstants& k) {
    const size_t chunkFloats = 12 * blocksPerChunk4;
    size_t chunks = count / (4 * blocksPerChunk4);
    for (size_t i = 0; i < chunks; ++i, in += chunkFloats, out += chunkFloats) {
        prefetchOutputPage(out, chunkFloats);
        sliceChunk4<Streaming>(in, out, blocksPerChunk4, k);
    }
    if (size_t blocks = count / 4 % blocksPerChunk4)
        sliceChunk4<Streaming>(in, out, blocks, k);
}

} // namespace

void BandKernels::sliceFour(const float* in, float* out, size_t count, const BandConstants& k,
                            bool streaming) {
    (streaming ? slice4<true> : slice4<false>)(in, out, count, k);
}

#endif

#if defined(SLICER_AVX_KERNEL)

bool BandKernels::processorHasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

#endif

} // namespace slicer
