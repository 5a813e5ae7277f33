/*
 * Exposes a box collider's centre and size as properties and turns edits of them into shape
 * rebuilds. Both setters funnel into setBox, where an edit that changes nothing stops early.
 */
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
    // The box takes half extents: size (2, -4, 6) gives (1, 2, 3) before the transform to world
    // space.
    return Aabb{center_, glm::abs(size_) * 0.5f}.transformed(transform().localToWorld());
}

} // namespace platform
