#include "platform/scene/PlatformKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Assets.h"
#include "platform/scene/KindRegistry.h"

void registerPlatformKinds(KindRegistry& kinds) {
    kinds.add(Transform::staticKind());
    kinds.add(Collider::staticKind());
    kinds.add(BoxCollider::staticKind());
    kinds.add(SphereCollider::staticKind());
    kinds.add(MeshCollider::staticKind());
    kinds.add(RigidBody::staticKind());
}

void registerPlatformLoaders(Assets& /*assets*/) {}
