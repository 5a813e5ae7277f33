#include "slicer/core/BandSlicer.h"

#include "slicer/core/VectorUtility.h"

#include <cassert>

#include <algorithm>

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

// The constants of the array loop as plain floats: per axis the nine band values, and the top
// three rows of both matrices.
struct BandSlicer::Constants {
    float band[3][9];
    float toRoot[3][4];
    float back[3][4];
    float offset[3];
};

BandSlicer::Constants BandSlicer::constants(Vec3 offset, const Mat4& matrix,
                                            const Mat4& inverse) const {
    Constants k;
    for (int axis = 0; axis < 3; ++axis) {
        const Band& b = bands_[axis];
        const float values[9] = {b.low,           b.high,  b.lowFace,   b.lowFaceMoved, b.highFace,
                                 b.highFaceMoved, b.width, b.middleLow, b.middleSpan};
        std::copy(values, values + 9, k.band[axis]);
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
// results and the selection. Two details differ without changing any result:
// - Selection by masks: select(m, a, b) = b ^ ((a ^ b) & m).
// - No clamp of t: in the lanes that take the middle result c - s < a < c + s, and rounding is
//   monotonic, so 0 <= a - (c - s) <= (c + s) - (c - s) and t already lies in 0...1 (or is not a
//   number, which the clamp keeps too). Other lanes discard t, whatever it is.

#if defined(__SSE2__)

namespace {

struct Lanes4 {
    __m128 x, y, z;
};

// Four points from 12 consecutive floats, x0 y0 z0 x1 | y1 z1 x2 y2 | z2 x3 y3 z3.
inline Lanes4 transposeIn(__m128 a, __m128 b, __m128 c) {
    __m128 b2b3c0c1 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
    __m128 a1a1b0b0 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));
    __m128 b3b3c2c2 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));
    __m128 a2a2b1b1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));
    __m128 c0c0c3c3 = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0));
    return {_mm_shuffle_ps(a, b2b3c0c1, _MM_SHUFFLE(3, 0, 3, 0)),
            _mm_shuffle_ps(a1a1b0b0, b3b3c2c2, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(a2a2b1b1, c0c0c3c3, _MM_SHUFFLE(2, 0, 2, 0))};
}

inline void transposeOut(const Lanes4& v, float* p) {
    __m128 x0y0x1y1 = _mm_unpacklo_ps(v.x, v.y);
    __m128 z0z0x1x1 = _mm_shuffle_ps(v.z, v.x, _MM_SHUFFLE(1, 1, 0, 0));
    __m128 y1y1z1z1 = _mm_shuffle_ps(v.y, v.z, _MM_SHUFFLE(1, 1, 1, 1));
    __m128 x2x2y2y2 = _mm_shuffle_ps(v.x, v.y, _MM_SHUFFLE(2, 2, 2, 2));
    __m128 z2z2x3x3 = _mm_shuffle_ps(v.z, v.x, _MM_SHUFFLE(3, 3, 2, 2));
    __m128 y3y3z3z3 = _mm_shuffle_ps(v.y, v.z, _MM_SHUFFLE(3, 3, 3, 3));
    _mm_storeu_ps(p, _mm_shuffle_ps(x0y0x1y1, z0z0x1x1, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(y1y1z1z1, x2x2y2y2, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(p + 8, _mm_shuffle_ps(z2z2x3x3, y3y3z3z3, _MM_SHUFFLE(2, 0, 2, 0)));
}

inline __m128 row4(const float* m, const Lanes4& p) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(m[0]), p.x), _mm_mul_ps(_mm_set1_ps(m[1]), p.y));
    return _mm_add_ps(_mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(m[2]), p.z)), _mm_set1_ps(m[3]));
}

inline __m128 select4(__m128 mask, __m128 ifTrue, __m128 ifFalse) {
    return _mm_xor_ps(ifFalse, _mm_and_ps(_mm_xor_ps(ifTrue, ifFalse), mask));
}

inline __m128 band4(const float* b, __m128 a) {
    __m128 lowResult = _mm_sub_ps(_mm_set1_ps(b[3]), _mm_sub_ps(_mm_set1_ps(b[2]), a));
    __m128 highResult = _mm_sub_ps(_mm_set1_ps(b[5]), _mm_sub_ps(_mm_set1_ps(b[4]), a));
    __m128 t = _mm_div_ps(_mm_sub_ps(a, _mm_set1_ps(b[0])), _mm_set1_ps(b[6]));
    __m128 middleResult = _mm_add_ps(_mm_set1_ps(b[7]), _mm_mul_ps(_mm_set1_ps(b[8]), t));
    __m128 result = select4(_mm_cmpge_ps(a, _mm_set1_ps(b[1])), highResult, middleResult);
    return select4(_mm_cmple_ps(a, _mm_set1_ps(b[0])), lowResult, result);
}

// Slices `count` points, a multiple of 4.
void slice4(const float* in, float* out, size_t count, const BandSlicer::Constants& k) {
    for (size_t i = 0; i < count; i += 4, in += 12, out += 12) {
        Lanes4 p = transposeIn(_mm_loadu_ps(in), _mm_loadu_ps(in + 4), _mm_loadu_ps(in + 8));
        p = {_mm_add_ps(p.x, _mm_set1_ps(k.offset[0])), _mm_add_ps(p.y, _mm_set1_ps(k.offset[1])),
             _mm_add_ps(p.z, _mm_set1_ps(k.offset[2]))};
        Lanes4 q{row4(k.toRoot[0], p), row4(k.toRoot[1], p), row4(k.toRoot[2], p)};
        q = {band4(k.band[0], q.x), band4(k.band[1], q.y), band4(k.band[2], q.z)};
        transposeOut({row4(k.back[0], q), row4(k.back[1], q), row4(k.back[2], q)}, out);
    }
}

} // namespace

#endif

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SLICER_AVX_DISPATCH 1

namespace {

#define AVX __attribute__((target("avx")))

struct Lanes8 {
    __m256 x, y, z;
};

// Eight points: each 128-bit half holds the four-point layout of the SSE2 form, so the in-half
// shuffles are the same.
AVX inline Lanes8 transposeIn8(const float* p) {
    __m256 a =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 12), 1);
    __m256 b =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 4)), _mm_loadu_ps(p + 16), 1);
    __m256 c =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + 8)), _mm_loadu_ps(p + 20), 1);
    __m256 b2b3c0c1 = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 3, 2));
    __m256 a1a1b0b0 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));
    __m256 b3b3c2c2 = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));
    __m256 a2a2b1b1 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));
    __m256 c0c0c3c3 = _mm256_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 0, 0));
    return {_mm256_shuffle_ps(a, b2b3c0c1, _MM_SHUFFLE(3, 0, 3, 0)),
            _mm256_shuffle_ps(a1a1b0b0, b3b3c2c2, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm256_shuffle_ps(a2a2b1b1, c0c0c3c3, _MM_SHUFFLE(2, 0, 2, 0))};
}

AVX inline void storeHalves(float* p, __m256 v) {
    _mm_storeu_ps(p, _mm256_castps256_ps128(v));
    _mm_storeu_ps(p + 12, _mm256_extractf128_ps(v, 1));
}

AVX inline void transposeOut8(const Lanes8& v, float* p) {
    __m256 x0y0x1y1 = _mm256_unpacklo_ps(v.x, v.y);
    __m256 z0z0x1x1 = _mm256_shuffle_ps(v.z, v.x, _MM_SHUFFLE(1, 1, 0, 0));
    __m256 y1y1z1z1 = _mm256_shuffle_ps(v.y, v.z, _MM_SHUFFLE(1, 1, 1, 1));
    __m256 x2x2y2y2 = _mm256_shuffle_ps(v.x, v.y, _MM_SHUFFLE(2, 2, 2, 2));
    __m256 z2z2x3x3 = _mm256_shuffle_ps(v.z, v.x, _MM_SHUFFLE(3, 3, 2, 2));
    __m256 y3y3z3z3 = _mm256_shuffle_ps(v.y, v.z, _MM_SHUFFLE(3, 3, 3, 3));
    storeHalves(p, _mm256_shuffle_ps(x0y0x1y1, z0z0x1x1, _MM_SHUFFLE(2, 0, 1, 0)));
    storeHalves(p + 4, _mm256_shuffle_ps(y1y1z1z1, x2x2y2y2, _MM_SHUFFLE(2, 0, 2, 0)));
    storeHalves(p + 8, _mm256_shuffle_ps(z2z2x3x3, y3y3z3z3, _MM_SHUFFLE(2, 0, 2, 0)));
}

// Two blocks of eight points go through each step together, so that every broadcast constant
// is loaded once for both.
constexpr int blocksAtOnce = 4;
using Block = Lanes8[blocksAtOnce];

AVX inline void map8(const float (*rows)[4], const Block& p, Block& out) {
    for (int r = 0; r < 3; ++r) {
        __m256 m0 = _mm256_set1_ps(rows[r][0]);
        __m256 m1 = _mm256_set1_ps(rows[r][1]);
        __m256 m2 = _mm256_set1_ps(rows[r][2]);
        __m256 m3 = _mm256_set1_ps(rows[r][3]);
        for (int n = 0; n < blocksAtOnce; ++n) {
            __m256 sum = _mm256_add_ps(_mm256_mul_ps(m0, p[n].x), _mm256_mul_ps(m1, p[n].y));
            __m256 value = _mm256_add_ps(_mm256_add_ps(sum, _mm256_mul_ps(m2, p[n].z)), m3);
            (r == 0 ? out[n].x : r == 1 ? out[n].y : out[n].z) = value;
        }
    }
}

AVX inline __m256 select8(__m256 mask, __m256 ifTrue, __m256 ifFalse) {
    return _mm256_xor_ps(ifFalse, _mm256_and_ps(_mm256_xor_ps(ifTrue, ifFalse), mask));
}

AVX inline void band8(const float* b, __m256 (&a)[blocksAtOnce]) {
    __m256 low = _mm256_set1_ps(b[0]);
    __m256 high = _mm256_set1_ps(b[1]);
    __m256 lowFace = _mm256_set1_ps(b[2]);
    __m256 lowFaceMoved = _mm256_set1_ps(b[3]);
    __m256 highFace = _mm256_set1_ps(b[4]);
    __m256 highFaceMoved = _mm256_set1_ps(b[5]);
    __m256 width = _mm256_set1_ps(b[6]);
    __m256 middleLow = _mm256_set1_ps(b[7]);
    __m256 middleSpan = _mm256_set1_ps(b[8]);
    for (int n = 0; n < blocksAtOnce; ++n) {
        __m256 v = a[n];
        __m256 lowResult = _mm256_sub_ps(lowFaceMoved, _mm256_sub_ps(lowFace, v));
        __m256 highResult = _mm256_sub_ps(highFaceMoved, _mm256_sub_ps(highFace, v));
        __m256 t = _mm256_div_ps(_mm256_sub_ps(v, low), width);
        __m256 middleResult = _mm256_add_ps(middleLow, _mm256_mul_ps(middleSpan, t));
        // Ordered, quiet comparisons: false for not-a-number, as the scalar ones are.
        __m256 result = select8(_mm256_cmp_ps(v, high, _CMP_GE_OQ), highResult, middleResult);
        a[n] = select8(_mm256_cmp_ps(v, low, _CMP_LE_OQ), lowResult, result);
    }
}

// Slices `count` points, a multiple of 8 * blocksAtOnce.
AVX void slice8(const float* in, float* out, size_t count, const BandSlicer::Constants& k) {
    const __m256 dx = _mm256_set1_ps(k.offset[0]);
    const __m256 dy = _mm256_set1_ps(k.offset[1]);
    const __m256 dz = _mm256_set1_ps(k.offset[2]);
    for (size_t i = 0; i < count; i += 8 * blocksAtOnce) {
        Block p;
        for (int n = 0; n < blocksAtOnce; ++n) {
            p[n] = transposeIn8(in + 24 * n);
            p[n] = {_mm256_add_ps(p[n].x, dx), _mm256_add_ps(p[n].y, dy),
                    _mm256_add_ps(p[n].z, dz)};
        }
        Block q;
        map8(k.toRoot, p, q);
        __m256 axis[blocksAtOnce];
        for (int a = 0; a < 3; ++a) {
            for (int n = 0; n < blocksAtOnce; ++n)
                axis[n] = a == 0 ? q[n].x : a == 1 ? q[n].y : q[n].z;
            band8(k.band[a], axis);
            for (int n = 0; n < blocksAtOnce; ++n)
                (a == 0 ? q[n].x : a == 1 ? q[n].y : q[n].z) = axis[n];
        }
        map8(k.back, q, p);
        for (int n = 0; n < blocksAtOnce; ++n)
            transposeOut8(p[n], out + 24 * n);
        in += 24 * blocksAtOnce;
        out += 24 * blocksAtOnce;
    }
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

void BandSlicer::sliceAll(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                          const Mat4& matrix, const Mat4& inverse, Width width) const {
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    assert(target.size() == source.size());
    assert(static_cast<int>(width) <= static_cast<int>(widest()));
    if (source.empty()) // an empty span may hold no array to point into
        return;
    const Constants k = constants(offset, matrix, inverse);
    const float* in = &source.data()->x;
    float* out = &target.data()->x;
    size_t done = 0;
#if defined(SLICER_AVX_DISPATCH)
    if (width == Width::Eight) {
        size_t count = source.size() / (8 * blocksAtOnce) * (8 * blocksAtOnce);
        slice8(in, out, count, k);
        done = count;
    }
#endif
#if defined(__SSE2__)
    if (width != Width::One) {
        size_t count = (source.size() - done) / 4 * 4;
        slice4(in + 3 * done, out + 3 * done, count, k);
        done += count;
    }
#endif
    for (size_t i = done; i < source.size(); ++i)
        target[i] = slice(source[i] + offset, matrix, inverse);
}

} // namespace slicer
