#pragma once
// Hashes of the slicer's inputs, for change detection. Everything rests on one seeded hash:
// XXH3-128 over the 16 bytes of the seed followed by the data. Floats of vectors, matrices and
// boxes are quantised first so that noise below a thousandth does not count as a change; plain
// values (integers, enumerations, quaternions, Vec2) enter by their exact bits. Nothing here
// allocates.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "slicer/core/PlatformTypes.h"
#include "slicer/core/SliceHash.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

namespace slicer {

class HashUtility {
public:
    /// The value quantisation yields for not-a-number and for values whose scaled form lies
    /// outside the 32-bit signed range (infinities included).
    static constexpr int32_t OutOfRangeQuantised = std::numeric_limits<int32_t>::min();

    /// x * 1000 + 0.5 in single precision, truncated toward zero: 0.0005 gives 1, -0.0006
    /// gives 0, -0.0016 gives -1.
    static int32_t Quantise(float x);

    /// The seeded hash of `data`. Throws std::length_error when `data` holds more than 64 bytes.
    static SliceHash Hash(std::span<const std::byte> data, SliceHash seed);

    /// The hash of the object's instance id.
    static SliceHash CalculateHash(const Object& o) { return CalculateHash(o.instanceId()); }
    static SliceHash CalculateHash(int32_t s);
    static SliceHash CalculateHash(uint32_t s);
    template <class E>
    requires std::is_enum_v<E>
    static SliceHash CalculateHash(E s) { return CalculateHash(static_cast<int32_t>(s)); }
    /// x, y, z, w by their exact bits.
    static SliceHash CalculateHash(Quat s);
    static SliceHash CalculateHash(Vec2 s);
    /// The unsigned value (b ? 1 : 0) << (shift mod 32).
    static SliceHash CalculateHash(bool b, int shift);
    static SliceHash CalculateHash(bool b) = delete;
    /// Quantised x, y, z.
    static SliceHash CalculateHash(Vec3 v);
    /// The 16 quantised elements in column order, m00, m10, m20, m30, m01, ...
    static SliceHash CalculateHash(const Mat4& m);
    /// The centre's hash hashed into the extents' hash.
    static SliceHash CalculateHash(const Aabb& b);

    /// outHash becomes inHash hashed into outHash.
    static void AppendHash(SliceHash inHash, SliceHash& outHash);
    /// Chains the inputs (t = inHash1; t = t hashed into each further input in turn), then
    /// hashes t into outHash. Not the same as appending the inputs one by one.
    static void AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash& outHash);
    static void AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                           SliceHash& outHash);
    static void AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                           SliceHash inHash4, SliceHash& outHash);
    static void AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                           SliceHash inHash4, SliceHash inHash5, SliceHash& outHash);
    static void AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                           SliceHash inHash4, SliceHash inHash5, SliceHash inHash6,
                           SliceHash& outHash);

private:
    /// `hash`'s 16 bytes hashed with `seed`.
    static SliceHash HashInto(SliceHash hash, SliceHash seed);
};

} // namespace slicer
