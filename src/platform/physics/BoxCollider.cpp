#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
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
    setBox(center, size_);
}

void BoxCollider::setSize(Vec3 size) {
    setBox(center_, size);
}

void BoxCollider::setBox(Vec3 center, Vec3 size) {
    if (center_ == center && size_ == size)
        return;
    center_ = center;
    size_ = size;
    gameObject().markChanged();
    shapeChanged();
}

Aabb BoxCollider::bounds() const {
    Mat4 toWorld = transform().localToWorld();
    Vec3 half = glm::abs(size_) * 0.5f;
    Vec3 worldCenter = Vec3(toWorld * Vec4(center_, 1.0f));
    // The world box of a transformed box: each world axis gathers |M| times the half sizes.
    Vec3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis)
        extents += glm::abs(Vec3(toWorld[axis])) * half[axis];
    return {worldCenter, extents};
}

} // namespace platform
