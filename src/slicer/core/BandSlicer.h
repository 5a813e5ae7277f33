#pragma once
// The per-axis band formula of vertex slicing, with its constants computed once per call, and
// the loop that slices whole position arrays. The constants are computed exactly as the formula
// groups them, so slicing with them gives the same bits as evaluating the formula per point; the
// array loop runs four points at a time with SSE2 where the target has it (every x86-64) or NEON
// on aarch64, and eight with AVX where the processor has it, with the same operations in the same
// order, and gives the same bits as the scalar form (the loops are BandKernels). Large arrays are
// shared among threads through the ThreadSplit, in pieces of whole chunks, so that every point goes
// through the same steps as on one thread and comes out with the same bits.

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace slicer {

struct BandConstants;

class BandSlicer {
public:
    /// Bands about `center` with complete extents E, sliced extents s and size factors k.
    BandSlicer(Vec3 size, Vec3 center, Vec3 completeExtents, Vec3 slicedExtents);

    /// One root-space coordinate on `axis`. At or below c - s: (c - E k) - ((c - E) - a); at or
    /// above c + s: (c + E k) - ((c + E) - a); between: the middle band [c - s, c + s] mapped
    /// linearly onto [c - s k, c + s k], with t = (a - (c - s)) / ((c + s) - (c - s)) clamped
    /// to 0...1.
    float slice(int axis, float a) const;
    /// A root-space point, each axis on its own.
    Vec3 slice(Vec3 point) const;
    /// A point of an object's space: mapped by `matrix` into root space, sliced, and mapped back
    /// by `inverse`.
    Vec3 slice(Vec3 point, const Mat4& matrix, const Mat4& inverse) const {
        return mapPoint(slice(mapPoint(point, matrix)), inverse);
    }
    /// Fewest points a thread is given: waking threads for fewer costs more than
    /// they save, so a game frame's meshes (thousands of points) stay on the calling thread.
    static constexpr size_t minPointsPerThread = 32768;
    /// The count for the forms below that keeps an array on the calling thread.
    static constexpr size_t oneThread = SIZE_MAX;

    /// target[i] = slice(source[i] + offset, matrix, inverse) for every i. `target` has the
    /// size of `source` and may be the same array. Arrays of more than twice
    /// minPointsPerThread points are shared among the threads of the ThreadSplit.
    void sliceAll(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                  const Mat4& matrix, const Mat4& inverse) const {
        sliceAll(source, target, offset, matrix, inverse, widest(), minPointsPerThread);
    }

    /// Points per step of the array loop: the plain form, SSE2 or NEON, and AVX.
    enum class Width { One = 1, Four = 4, Eight = 8 };
    /// The widest step this build runs on this machine, the one the form above takes.
    static Width widest();
    /// As above with steps at most `width` wide (at most widest()), and shared among the
    /// ThreadSplit's threads in pieces of about `pointsPerThread` (at least 1) to twice as many
    /// points when two or more fit: every width and every split gives the same bits, and
    /// comparing them or measuring each needs a way to pick one.
    void sliceAll(std::span<const Vec3> source, std::span<Vec3> target, Vec3 offset,
                  const Mat4& matrix, const Mat4& inverse, Width width,
                  size_t pointsPerThread = oneThread) const;
    /// Whether sliceAll writes `target` with streaming stores, which bypass the caches: for
    /// a target larger than about half the last-level cache, where caching it would only evict
    /// the data that the loop goes on to read. Only a target that starts on 16 bytes, as large
    /// heap arrays do.
    static bool streamsStores(std::span<const Vec3> target);

private:
    struct Band {
        float low;           // c - s
        float high;          // c + s
        float lowFace;       // c - E
        float lowFaceMoved;  // c - E k
        float highFace;      // c + E
        float highFaceMoved; // c + E k
        float width;         // (c + s) - (c - s)
        float middleLow;     // c - s k
        float middleSpan;    // (c + s k) - (c - s k)
    };
    static Band makeBand(float c, float e, float s, float k);
    BandConstants constants(Vec3 offset, const Mat4& matrix, const Mat4& inverse) const;
    /// sliceAll on one thread, with stores of one kind.
    void slicePiece(std::span<const Vec3> source, std::span<Vec3> target, const BandConstants& k,
                    const Mat4& matrix, const Mat4& inverse, Width width, bool streaming) const;
    /// x' = ((m00 x + m01 y) + m02 z) + m03, and likewise for y' and z'.
    static Vec3 mapPoint(Vec3 p, const Mat4& m);

    Band bands_[3];
};

} // namespace slicer
