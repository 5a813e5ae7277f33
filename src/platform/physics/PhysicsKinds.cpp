/*
 * Adds the component kinds of the physics library to a registry one by one, including the abstract
 * Collider, which BoxCollider and MeshCollider name as their base.
 */
#include "platform/physics/PhysicsKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void registerPhysicsKinds(KindRegistry& kinds) {
    for (const ComponentKind* kind :
         {&Collider::staticKind(), &BoxCollider::staticKind(), &SphereCollider::staticKind(),
          &MeshCollider::staticKind(), &RigidBody::staticKind()})
        kinds.add(*kind);
}

} // namespace platform
