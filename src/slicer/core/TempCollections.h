#pragma once
// Scratch lists shared by the whole slicer: mesh data, materials and colliders are read into
// them instead of into lists of their own, so that slicing allocates nothing once they have
// grown. One operation uses a list at a time; every user fills a list before reading it.

#include "platform/core/Math.h"
#include "slicer/core/PlatformTypes.h"

#include <cstdint>
#include <vector>

namespace slicer {

class TempCollections {
public:
    static inline std::vector<Material*> Materials;
    static inline std::vector<Collider*> Colliders;
    static inline std::vector<int32_t> Integers;
    static inline std::vector<Rgba> Colors;
    static inline std::vector<Vec4> Vec4s;
    static inline std::vector<Vec3> Vec3s;
    static inline std::vector<Vec3> Vec3s_2;
    static inline std::vector<Vec2> Vec2s;
    static inline std::vector<Vec2> Vec2s_2;

    /// Empties every list and gives back its memory.
    static void Clear();
};

} // namespace slicer
