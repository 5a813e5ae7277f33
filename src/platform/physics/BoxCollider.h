#pragma once
// A box-shaped collider given by its centre and size in its object's space.

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    DECLARE_COMPONENT()

    Vec3 center() const override { return center_; }
    /// Rebuilds the shape at once.
    void setCenter(Vec3 center);
    Vec3 size() const { return size_; }
    /// Rebuilds the shape at once; negative sizes count as their magnitude.
    void setSize(Vec3 size);
    /// Sets centre and size together, rebuilding the shape once.
    void setBox(Vec3 center, Vec3 size);
    Aabb bounds() const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

} // namespace platform
