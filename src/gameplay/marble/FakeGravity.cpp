#include "gameplay/marble/FakeGravity.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"

namespace game {

using namespace platform;

const ComponentKind& FakeGravity::staticKind() {
    static const ComponentKind kind = ComponentKind::define<FakeGravity>("FakeGravity")
                                          .field("fakeGravity", &FakeGravity::fakeGravity);
    return kind;
}

void FakeGravity::awake() {
    rb = gameObject().getComponent<RigidBody>();
    startingGravity = fakeGravity;
}

void FakeGravity::fixedUpdate() {
    // One lookup of the handle for the whole step: this runs for every marble every step.
    RigidBody* body = rb.get();
    if (!body || !body->useGravity())
        return;
    float gravityY = Physics::current().gravity().y;
    body->addForce(Vec3(0.0f, 1.0f, 0.0f) * gravityY * (fakeGravity - 1.0f) * Time::fixedStep,
                   ForceMode::Force);
}

} // namespace game
