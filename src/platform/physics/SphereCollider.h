#pragma once
// A sphere-shaped collider given by its centre and radius in its object's space; under a
// non-uniform scale the largest axis scales the radius.

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    DECLARE_COMPONENT()

    Vec3 center() const override { return center_; }
    /// Rebuilds the shape at once.
    void setCenter(Vec3 center);
    float radius() const { return radius_; }
    /// Rebuilds the shape at once; usually 0.5.
    void setRadius(float radius);
    Aabb bounds() const override;
    /// The radius at world `scale`: under a non-uniform one, the largest axis scales it.
    float radiusAt(Vec3 scale) const;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace platform
