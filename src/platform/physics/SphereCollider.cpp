/*
 * Registers the sphere's centre and radius as properties, passes real changes of them on through
 * shapeChanged(), and works out the world bounds from the object's transform.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float largestAxis(Vec3 scale) {
    // A mirrored axis counts by its size: a scale of (-3, 1, 2) gives 3.
    Vec3 a = glm::abs(scale);
    return std::max({a.x, a.y, a.z});
}

} // namespace

const ComponentKind& SphereCollider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<SphereCollider>("SphereCollider")
            .base(Collider::staticKind())
            .property("center", &SphereCollider::center, &SphereCollider::setCenter)
            .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    return kind;
}

void SphereCollider::setCenter(Vec3 center) {
    if (center_ == center)
        return;
    // Stored before shapeChanged(), so that whatever it reads is already the new value.
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius)
        return;
    radius_ = radius;
    shapeChanged();
}

Aabb SphereCollider::bounds() const {
    // A radius of 0.5 under a scale of (2, 1, 1) reaches 1 along every axis.
    return {transform().transformPoint(center_), Vec3(radiusAt(transform().lossyScale()))};
}

float SphereCollider::radiusAt(Vec3 scale) const {
    return std::abs(radius_) * largestAxis(scale);
}

} // namespace platform
