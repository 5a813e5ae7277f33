/*
 * Carries poses both ways between the scene's transforms and the Bullet bodies. One pass pulls
 * each transform into its body and handles what the change calls for; the other advances the world
 * and pushes the results back. step() does not pull by itself, so syncTransforms() has to run
 * first for a step to see transforms changed since the last one.
 */
#include "platform/physics/bullet/Stepper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/bullet/BodySet.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>

namespace platform {

void Stepper::syncTransforms() {
    rescaled_.clear();
    PhysicsBody::PoseCache pose;
    bodies_.bodies().forEach([this, &pose](PhysicsBody& body) {
        switch (body.syncFromTransform(pose)) {
        case PhysicsBody::Sync::Rescaled:
            if (GameObject* object = body.object())
                rescaled_.push_back(object);
            break;
        case PhysicsBody::Sync::Moved:
            if (body.motion() == PhysicsBody::Motion::Static)
                world_.updateBounds(body);
            break;
        case PhysicsBody::Sync::Reshaped:
            // The pairs of the old shape start again with the new one.
            if (body.inWorld())
                world_.restartPairs(body);
            break;
        case PhysicsBody::Sync::Unchanged:
            break;
        }
    });
    // An object with several rescaled bodies is listed once per body; sorting puts equal pointers
    // side by side, which std::unique needs, so each object is queued once.
    std::sort(rescaled_.begin(), rescaled_.end());
    rescaled_.erase(std::unique(rescaled_.begin(), rescaled_.end()), rescaled_.end());
    for (GameObject* object : rescaled_)
        bodies_.queue(object->objectId());
}

void Stepper::step() {
    bodies_.bodies().forEach([](PhysicsBody& body) { body.saveKinematicState(Time::fixedStep); });
    // With 0 as the substep limit Bullet advances by exactly the time given, in a single step, and
    // carries no remainder over.
    world_.dynamics().stepSimulation(Time::fixedStep, 0, Time::fixedStep);
    PhysicsBody::PoseCache pose;
    bodies_.bodies().forEach([&pose](PhysicsBody& body) { body.writeToTransform(pose); });
}

} // namespace platform
