#pragma once
// Value types shared by the engine, the game and the slicer. GLM underneath: column vectors,
// A * B applies B first, and a Mat4 `m` holds row R, column C at m[C][R].

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour of four floats in 0...1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

/// An axis-aligned box given by its centre and extents (half sizes).
struct Aabb {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};

    static Aabb fromMinMax(Vec3 min, Vec3 max) {
        Aabb box;
        box.setMinMax(min, max);
        return box;
    }
    static Aabb fromCenterSize(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    void setMinMax(Vec3 min, Vec3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }
    /// Grows this box to the smallest box that contains both it and `other`.
    void encapsulate(const Aabb& other) {
        setMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    void encapsulate(Vec3 point) { setMinMax(glm::min(min(), point), glm::max(max(), point)); }
    /// The smallest box along the axes that holds this box carried by the affine `m`: each axis
    /// gathers |m| times the extents.
    Aabb transformed(const Mat4& m) const {
        Vec3 reach{0.0f};
        for (int axis = 0; axis < 3; ++axis)
            reach += glm::abs(Vec3(m[axis])) * extents[axis];
        return {Vec3(m * Vec4(center, 1.0f)), reach};
    }

    friend bool operator==(const Aabb&, const Aabb&) = default;
};

/// A box plus a presence flag; absent is std::nullopt.
using OptionalAabb = std::optional<Aabb>;

/// The union of two optional boxes: absent only when both are absent.
inline OptionalAabb unite(const OptionalAabb& a, const OptionalAabb& b) {
    if (!a)
        return b;
    if (!b)
        return a;
    Aabb box = *a;
    box.encapsulate(*b);
    return box;
}

} // namespace platform
