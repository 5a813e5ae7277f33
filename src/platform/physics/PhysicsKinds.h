#pragma once
// The component kinds of the physics library: the colliders and the rigid body.

namespace platform {

class KindRegistry;

void registerPhysicsKinds(KindRegistry& kinds);

} // namespace platform
