#pragma once
// Strengthens (or, below 1, weakens) gravity on the rigid body of its object: every physics
// step, while the body uses gravity, it adds the force world up × gravity's Y × (fakeGravity
// − 1) × the fixed step. At the default 50, under gravity −9.81 and a 0.02 s step, that is
// (0, −9.61, 0): a unit-mass body falls at about twice gravity.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

namespace game {

class FakeGravity : public platform::Component {
public:
    DECLARE_COMPONENT()

    void awake() override;
    void fixedUpdate() override;

    platform::Ref<platform::RigidBody> rb;
    float fakeGravity = 50.0f;
    float startingGravity = 0.0f;
};

} // namespace game
