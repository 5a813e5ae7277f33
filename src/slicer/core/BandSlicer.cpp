#include "slicer/core/BandSlicer.h"

#include "slicer/core/VectorUtility.h"

#include "slicer/core/BandKernels.h"
#include "slicer/core/LastLevelCache.h"
#include "slicer/core/ThreadSplit.h"

#include <cassert>

#include <algorithm>
#include <cstdint>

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

BandConstants BandSlicer::constants(Vec3 offset, const Mat4& matrix, const Mat4& inverse) const {
    BandConstants k;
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

BandSlicer::Width BandSlicer::widest() {
#if defined(SLICER_AVX_KERNEL)
    if (BandKernels::processorHasAvx())
        return Width::Eight;
#endif
#if defined(SLICER_FOUR_KERNEL)
    return Width::Four;
#else
    return Width::One;
#endif
}

namespace {

// Calls slicePoints(begin, end) over [0, count): through the thread split in pieces of whole
// chunks, each of about pointsPerThread to twice as many points (the last one also takes the
// tail), when two or more such pieces fit; else once, on the calling thread.
template <class SlicePoints>
void forEachPiece(size_t count, size_t pointsPerThread, const SlicePoints& slicePoints) {
    assert(pointsPerThread >= 1);
    constexpr size_t chunkPoints = BandKernels::pointsPerWholeChunk;
    const size_t chunks = count / chunkPoints;
    const size_t grain = 2 * std::max<size_t>(1, pointsPerThread / chunkPoints);
    if (chunks <= grain) {
        slicePoints(0, count);
        return;
    }
    ThreadSplit::forEachPiece(chunks, grain, [&](size_t begin, size_t end) {
        slicePoints(begin * chunkPoints, end == chunks ? count : end * chunkPoints);
    });
}

} // namespace

bool BandSlicer::streamsStores(std::span<const Vec3> target) {
    bool aligned = reinterpret_cast<uintptr_t>(target.data()) % 16 == 0;
    return aligned && target.size_bytes() > LastLevelCache::bytes() / 2;
}

void BandSlicer::sliceAll(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                          const Mat4& matrix, const Mat4& inverse, Width width,
                          size_t pointsPerThread) const {
    static_assert(sizeof(Vec3) == 3 * sizeof(float));
    assert(target.size() == source.size());
    assert(static_cast<int>(width) <= static_cast<int>(widest()));
    if (source.empty()) // an empty span may hold no array to point into
        return;
    const BandConstants k = constants(offset, matrix, inverse);
    const bool streaming = width != Width::One && streamsStores(target);
    forEachPiece(source.size(), pointsPerThread, [&](size_t begin, size_t end) {
        slicePiece(source.subspan(begin, end - begin), target.subspan(begin, end - begin), k,
                   matrix, inverse, width, streaming);
    });
}

void BandSlicer::slicePiece(std::span<const Vec3> source, std::span<Vec3> target,
                            const BandConstants& k, const Mat4& matrix, const Mat4& inverse,
                            Width width, bool streaming) const {
    const float* in = &source.data()->x;
    float* out = &target.data()->x;
    size_t done = 0;
#if defined(SLICER_AVX_KERNEL)
    if (width == Width::Eight) {
        size_t count = source.size() / 8 * 8;
        BandKernels::sliceEight(in, out, count, k, streaming);
        done = count;
    }
#endif
#if defined(SLICER_FOUR_KERNEL)
    if (width != Width::One) {
        size_t count = (source.size() - done) / 4 * 4;
        BandKernels::sliceFour(in + 3 * done, out + 3 * done, count, k, streaming);
        done += count;
    }
#endif
#if defined(__SSE2__)
    // Streamed stores are ordered by no lock: fenced before the pool reports the piece done.
    if (streaming)
        _mm_sfence();
#endif
    const Vec3 offset{k.offset[0], k.offset[1], k.offset[2]};
    for (size_t i = done; i < source.size(); ++i)
        target[i] = slice(source[i] + offset, matrix, inverse);
}

} // namespace slicer
