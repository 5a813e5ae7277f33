/*
 * Turns a collider into a newly made Bullet shape that the caller owns. The collider's kind picks
 * the branch: boxes and spheres are built here with the scale already applied to their sizes, and
 * meshes are handed on to MeshGeometry. Only the mesh branch uses the convex flag.
 */
#include "platform/physics/bullet/ColliderShapes.h"

#include "platform/core/ComponentKind.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/MeshGeometry.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

std::unique_ptr<btCollisionShape> boxShape(const BoxCollider& box, Vec3 scale) {
    // A mirrored scale must not give negative half sizes: size (2, 1, 4) at scale (-1, 2, 1) gives
    // (1, 1, 2).
    Vec3 half = glm::abs(box.size() * scale) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(toBullet(half));
    // A box's collision margin sits inside its half sizes; keep it from eating thin boxes.
    float smallest = std::min({half.x, half.y, half.z});
    shape->setMargin(std::min(shape->getMargin(), smallest));
    return shape;
}

} // namespace

std::unique_ptr<btCollisionShape> makeShape(const Collider& collider, Vec3 scale, bool convex) {
    const ComponentKind& kind = collider.kind();
    if (kind.isA(BoxCollider::staticKind()))
        return boxShape(static_cast<const BoxCollider&>(collider), scale);
    if (kind.isA(SphereCollider::staticKind()))
        return std::make_unique<btSphereShape>(
            static_cast<const SphereCollider&>(collider).radiusAt(scale));
    // Whatever reaches this point is cast to a mesh collider unchecked in release builds, so a new
    // kind needs its own branch above.
    assert(kind.isA(MeshCollider::staticKind()) && "a collider kind without a Bullet shape");
    const auto& mesh = static_cast<const MeshCollider&>(collider);
    if (!mesh.geometry())
        return nullptr;
    return MeshGeometry::makeShape(mesh.geometry(), scale, convex);
}

} // namespace platform
