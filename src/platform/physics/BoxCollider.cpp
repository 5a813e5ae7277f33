#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

namespace platform {

const ComponentKind& BoxCollider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<BoxCollider>("BoxCollider")
            .base(Collider::staticKind())
            .property("center", &BoxCollider::center, &BoxCollider::setCenter)
            .property("size", &BoxCollider::size, &BoxCollider::setSize);
    return kind;
}

void BoxCollider::setCenter(Vec3 center) {
    if (center_ == center)
        return;
    center_ = center;
    gameObject().markChanged();
    shapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
    if (size_ == size)
        return;
    size_ = size;
    gameObject().markChanged();
    shapeChanged();
}

Aabb BoxCollider::bounds() const {
    return Aabb{center_, glm::abs(size_) * 0.5f}.transformed(transform().localToWorld());
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale, bool /*convex*/) const {
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(toBullet(half));
    // A box's collision margin sits inside its half sizes; keep it from eating thin boxes.
    float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(shape->getMargin(), smallest));
    return shape;
}

} // namespace platform
