#include "slicer/core/BandSlicer.h"

#include "slicer/core/VectorUtility.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <unistd.h>

#include <cassert>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace slicer {

BandSlicer::BandSlicer(Vec3 size, Vec3 center, Vec3 completeExtents, Vec3 slicedExtents) {
    for (int axis = 0; axis < 3; ++axis)
        bands_[axis] =
            makeBand(center[axis], completeExtents[axis], slicedExtents[axis], size[axis]);
}

BandSlicer::Band BandSlicer::makeBand(float c, float e, float s, float k) {
    Band band;
    band.low = c - s;
    band.high = c + s;
    band.lowFace = c - e;
    band.lowFaceMoved = c - e * k;
    band.highFace = c + e;
    band.highFaceMoved = c + e * k;
    band.width = band.high - band.low;
    band.middleLow = c - s * k;
    band.middleSpan = (c + s * k) - band.middleLow;
    return band;
}

Vec3 BandSlicer::mapPoint(Vec3 p, const Mat4& m) {
    return VectorUtility::TransformVector(p, m);
}

// All three results are computed and one is selected, as the four-wide loop does. Points on a
// plane belong to the end band, and the low test comes first. The middle divisor is zero or
// negative only when no point can reach the middle band.
float BandSlicer::slice(int axis, float a) const {
    const Band& band = bands_[axis];
    float lowResult = band.lowFaceMoved - (band.lowFace - a);
    float highResult = band.highFaceMoved - (band.highFace - a);
    float t = (a - band.low) / band.width;
    t = t < 0.0f ? 0.0f : t;
    t = t > 1.0f ? 1.0f : t;
    float middleResult = band.middleLow + band.middleSpan * t;
    float result = a >= band.high ? highResult : middleResult;
    return a <= band.low ? lowResult : result;
}

Vec3 BandSlicer::slice(Vec3 point) const {
    return {slice(0, point.x), slice(1, point.y), slice(2, point.z)};
}

namespace {

// One axis's band values in the array loop's constants.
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

} // namespace

// The constants of the array loop as plain floats: the band values per axis, and the top three
// rows of both matrices.
struct BandSlicer::Constants {
    float band[3][BandValueCount];
    float toRoot[3][4];
    float back[3][4];
    float offset[3];
};

BandSlicer::Constants BandSlicer::constants(Vec3 offset, const Mat4& matrix,
                                            const Mat4& inverse) const {
    Constants k;
    for (int axis = 0; axis < 3; ++axis) {
        const Band& b = bands_[axis];
        const float values[BandValueCount] = {b.low,          b.high,       b.width,
                                              b.middleLow,    b.middleSpan, b.lowFace,
                                              b.lowFaceMoved, b.highFace,   b.highFaceMoved};
        std::copy(values, values + BandValueCount, k.band[axis]);
        for (int column = 0; column < 4; ++column) {
            k.toRoot[axis][column] = matrix[column][axis];
            k.back[axis][column] = inverse[column][axis];
        }
        k.offset[axis] = offset[axis];
    }
    return k;
}

// The lane code below, in an SSE2 and an AVX form, performs per lane exactly the operations of
// the scalar form, in the same order: (v + offset), the row sums left to right, the three band
// results and the selection. Some details differ without changing any result:
// - Selection by masks, exact on the bits: with AVX's blend, and in SSE2 as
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

namespace {

// Points in a whole chunk of the widest form, a multiple of every form's: pieces of an array
// that start on it run the same steps on their points as the whole array does.
constexpr size_t pointsPerWholeChunk = 64;

} // namespace

#if defined(__SSE2__)

namespace {

// Stores into a page missing from the TLB wait for its walk, which nothing in the loop starts
// early (the processor's prefetch stops at page ends): each chunk that brings the point this far
// ahead of the output into a new page asks for that page's first line, so that the walk is
// done before the stores reach it (10M points slice in about 15% less time).
constexpr size_t outputBytesAhead = 12288;
constexpr size_t pageBytes = 4096;

inline void prefetchOutputPage(const float* out, size_t chunkFloats) {
    uintptr_t ahead = reinterpret_cast<uintptr_t>(out) + outputBytesAhead;
    if (ahead / pageBytes != (ahead - chunkFloats * sizeof(float)) / pageBytes)
        _mm_prefetch(reinterpret_cast<const char*>(ahead - ahead % pageBytes), _MM_HINT_T0);
}

constexpr size_t blocksPerChunk4 = 4; // 16 points: measured fastest for SSE2
static_assert(pointsPerWholeChunk % (4 * blocksPerChunk4) == 0);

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
                                               const BandSlicer::Constants& k) {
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
void slice4(const float* in, float* out, size_t count, const BandSlicer::Constants& k) {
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

#endif

// The AVX form shares the SSE2 form's helpers.
#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define SLICER_AVX_DISPATCH 1

namespace {

#define AVX __attribute__((target("avx")))

constexpr size_t blocksPerChunk8 = 8; // 64 points: measured fastest for AVX
static_assert(pointsPerWholeChunk % (8 * blocksPerChunk8) == 0);

struct Lanes8 {
    __m256 x, y, z;
};

struct Chunk8 {
    __m256 x[blocksPerChunk8], y[blocksPerChunk8], z[blocksPerChunk8];
};

// Eight points: each 128-bit half holds the four-point layout of the SSE2 form, so the in-half
// shuffles are the same.
AVX inline Lanes8 transposeIn8(const float* p) {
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
AVX inline void store2(float* high, float* low, __m256 v) {
    if constexpr (Streaming) {
        _mm_stream_ps(low, _mm256_castps256_ps128(v));
        _mm_stream_ps(high, _mm256_extractf128_ps(v, 1));
    } else {
        _mm256_storeu2_m128(high, low, v);
    }
}

template <bool Streaming>
AVX inline void transposeOut8(__m256 x, __m256 y, __m256 z, float* p) {
    __m256 x0x2y0y2 = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    __m256 y1y3z1z3 = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
    __m256 z0z2x1x3 = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
    store2<Streaming>(p + 12, p, _mm256_shuffle_ps(x0x2y0y2, z0z2x1x3, _MM_SHUFFLE(2, 0, 2, 0)));
    store2<Streaming>(p + 16, p + 4,
                      _mm256_shuffle_ps(y1y3z1z3, x0x2y0y2, _MM_SHUFFLE(3, 1, 2, 0)));
    store2<Streaming>(p + 20, p + 8,
                      _mm256_shuffle_ps(z0z2x1x3, y1y3z1z3, _MM_SHUFFLE(3, 1, 3, 1)));
}

AVX inline void load8(const float* in, size_t blocks, const float* offset, Chunk8& p) {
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

AVX inline void row8(const float* m, size_t blocks, const Chunk8& p, __m256* row) {
    const __m256 m0 = _mm256_set1_ps(m[0]);
    const __m256 m1 = _mm256_set1_ps(m[1]);
    const __m256 m2 = _mm256_set1_ps(m[2]);
    const __m256 m3 = _mm256_set1_ps(m[3]);
    for (size_t n = 0; n < blocks; ++n) {
        __m256 sum = _mm256_add_ps(_mm256_mul_ps(m0, p.x[n]), _mm256_mul_ps(m1, p.y[n]));
        row[n] = _mm256_add_ps(_mm256_add_ps(sum, _mm256_mul_ps(m2, p.z[n])), m3);
    }
}

AVX inline void map8(const float (*rows)[4], size_t blocks, const Chunk8& p, Chunk8& q) {
    row8(rows[0], blocks, p, q.x);
    row8(rows[1], blocks, p, q.y);
    row8(rows[2], blocks, p, q.z);
}

// The lanes of `ifTrue` where the sign bit of `mask` is set, else of `ifFalse`. Written out
// because GCC 12 turns _mm256_blendv_ps on AVX without AVX2 into a branch per lane.
AVX inline __m256 blend8(__m256 ifFalse, __m256 ifTrue, __m256 mask) {
    __m256 result;
    asm("vblendvps %3, %2, %1, %0" : "=x"(result) : "x"(ifFalse), "x"(ifTrue), "x"(mask));
    return result;
}

// Ordered, quiet comparisons: false for not-a-number, as the scalar ones are.
AVX inline void band8(const float* b, size_t blocks, __m256* axis) {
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
AVX inline void store8(const Chunk8& p, size_t blocks, float* out) {
    for (size_t n = 0; n < blocks; ++n)
        transposeOut8<Streaming>(p.x[n], p.y[n], p.z[n], out + 24 * n);
}

// Slices `blocks` blocks of eight points, at most a chunk.
template <bool Streaming>
AVX inline void sliceChunk8(const float* in, float* out, size_t blocks,
                            const BandSlicer::Constants& k) {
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

AVX inline void prefetchChunk8(const float* in) {
    for (size_t i = 0; i < 24 * blocksPerChunk8; i += floatsPerLine)
        _mm_prefetch(reinterpret_cast<const char*>(in + i), _MM_HINT_T0);
}

// Slices `count` points, a multiple of 8.
template <bool Streaming>
AVX void slice8(const float* in, float* out, size_t count, const BandSlicer::Constants& k) {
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

#undef AVX

bool hasAvx() {
    static const bool avx = __builtin_cpu_supports("avx");
    return avx;
}

} // namespace

#endif

BandSlicer::Width BandSlicer::widest() {
#if defined(SLICER_AVX_DISPATCH)
    if (hasAvx())
        return Width::Eight;
#endif
#if defined(__SSE2__)
    return Width::Four;
#else
    return Width::One;
#endif
}

namespace {

// Bytes of the largest cache that the kernel lists for the first processor, or 0.
size_t kernelLastLevelCacheBytes() {
    size_t largest = 0;
    for (int index = 0; index < 16; ++index) {
        std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) +
                           "/size");
        size_t size = 0;
        char unit = 0;
        if (!(file >> size))
            break;
        file >> unit;
        size_t scale = unit == 'K' ? 1024 : unit == 'M' ? 1024 * 1024 : 1;
        largest = std::max(largest, size * scale);
    }
    return largest;
}

// Bytes of the last-level cache: as the kernel lists it, which in a virtual machine is the
// guest's share (the C library asks the processor, which may name the host's whole cache);
// else as the C library reports it; else a common size.
size_t lastLevelCacheBytes() {
    static const size_t bytes = [] {
        if (size_t listed = kernelLastLevelCacheBytes())
            return listed;
#if defined(_SC_LEVEL3_CACHE_SIZE)
        if (long reported = sysconf(_SC_LEVEL3_CACHE_SIZE); reported > 0)
            return static_cast<size_t>(reported);
#endif
        return size_t{8} << 20;
    }();
    return bytes;
}

// Calls slicePoints(begin, end) over [0, count): on the pool in pieces of whole chunks, each of
// about pointsPerThread to twice as many points (the last one also takes the tail), when two or
// more such pieces fit; else once, on the calling thread.
template <class SlicePoints>
void forEachPiece(size_t count, size_t pointsPerThread, const SlicePoints& slicePoints) {
    assert(pointsPerThread >= 1);
    // The partitioner halves a range while it holds more chunks than the grain.
    const size_t chunks = count / pointsPerWholeChunk;
    const size_t grain = 2 * std::max<size_t>(1, pointsPerThread / pointsPerWholeChunk);
    if (chunks <= grain) {
        slicePoints(0, count);
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<size_t>(0, chunks, grain),
        [&](const tbb::blocked_range<size_t>& piece) {
            size_t end = piece.end() == chunks ? count : piece.end() * pointsPerWholeChunk;
            slicePoints(piece.begin() * pointsPerWholeChunk, end);
        },
        tbb::simple_partitioner());
}

} // namespace

bool BandSlicer::streamsStores(std::span<const Vec3> target) {
    bool aligned = reinterpret_cast<uintptr_t>(target.data()) % 16 == 0;
    return aligned && target.size_bytes() > lastLevelCacheBytes() / 2;
}

void BandSlicer::sliceAll(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                          const Mat4& matrix, const Mat4& inverse, Width width,
                          size_t pointsPerThread) const {
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    assert(target.size() == source.size());
    assert(static_cast<int>(width) <= static_cast<int>(widest()));
    if (source.empty()) // an empty span may hold no array to point into
        return;
    const Constants k = constants(offset, matrix, inverse);
    const bool streaming = width != Width::One && streamsStores(target);
    forEachPiece(source.size(), pointsPerThread, [&](size_t begin, size_t end) {
        slicePiece(source.subspan(begin, end - begin), target.subspan(begin, end - begin), k,
                   matrix, inverse, width, streaming);
    });
}

void BandSlicer::slicePiece(std::span<const Vec3> source, std::span<Vec3> target,
                            const Constants& k, const Mat4& matrix, const Mat4& inverse,
                            Width width, bool streaming) const {
    const float* in = &source.data()->x;
    float* out = &target.data()->x;
    size_t done = 0;
#if defined(SLICER_AVX_DISPATCH)
    if (width == Width::Eight) {
        size_t count = source.size() / 8 * 8;
        (streaming ? slice8<true> : slice8<false>)(in, out, count, k);
        done = count;
    }
#endif
#if defined(__SSE2__)
    if (width != Width::One) {
        size_t count = (source.size() - done) / 4 * 4;
        (streaming ? slice4<true> : slice4<false>)(in + 3 * done, out + 3 * done, count, k);
        done += count;
    }
    // Streamed stores are ordered by no lock: fenced before the pool reports the piece done.
    if (streaming)
        _mm_sfence();
#endif
    const Vec3 offset{k.offset[0], k.offset[1], k.offset[2]};
    for (size_t i = done; i < source.size(); ++i)
        target[i] = slice(source[i] + offset, matrix, inverse);
}

} // namespace slicer
