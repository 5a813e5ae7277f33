/*
 * Helpers create a named object, place it, and give it a collider and a log, while a rigid body
 * comes from a separate call, so a scene decides object by object what moves. SetUp registers both
 * component kinds with the engine before a test adds them. A test then steps the engine and reads
 * back the names the logs gathered, in the order the hooks arrived.
 */
#pragma once
// Builds physics scenes in code on a real engine: boxes, spheres, bodies, and a ContactLog
// component that records the contact hooks its object receives.

#include "platform/core/ComponentKind.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace platform;

/// Records the names of the objects whose colliders touched this object.
class ContactLog : public Component {
public:
    DECLARE_COMPONENT()

    void onTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
    void onCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision.gameObject->name());
        // Overwritten by each new contact, so after several it holds the latest, while the name
        // list keeps them all.
        lastCollision = collision;
    }

    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    Collision lastCollision;
};

/// Moves and spins its object every physics step.
class Mover : public Component {
public:
    DECLARE_COMPONENT()

    void fixedUpdate() override {
        // Scaling by the step's time makes the fields rates: units and degrees per second.
        float dt = Engine::current().world().time().deltaTime();
        transform().translate(velocity * dt);
        transform().rotate(spinDegrees * dt);
    }

    Vec3 velocity{0.0f};
    Vec3 spinDegrees{0.0f};
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().kinds().add(ContactLog::staticKind());
        engine().kinds().add(Mover::staticKind());
    }

    GameObject* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false,
                    Transform* parent = nullptr) {
        GameObject* object = engine().world().createObject(name, parent);
        // Relative to the parent when one is given: a ball at y = 1.5 under a carrier at x = -5
        // starts at (-5, 1.5, 0).
        object->transform().setLocalPosition(position);
        auto* collider = object->addComponent<BoxCollider>();
        collider->setSize(size);
        collider->setTrigger(trigger);
        object->addComponent<ContactLog>();
        return object;
    }
    GameObject* sphere(const std::string& name, Vec3 position, float radius,
                       Transform* parent = nullptr) {
        GameObject* object = engine().world().createObject(name, parent);
        object->transform().setLocalPosition(position);
        object->addComponent<SphereCollider>()->setRadius(radius);
        object->addComponent<ContactLog>();
        return object;
    }
    static RigidBody* body(GameObject* object, bool kinematic = false) {
        auto* rigidBody = object->addComponent<RigidBody>();
        rigidBody->setKinematic(kinematic);
        return rigidBody;
    }
    // Dereferences the component unchecked, so the object must carry a ContactLog, as those from
    // box() and sphere() do.
    static ContactLog& log(GameObject* object) { return *object->getComponent<ContactLog>(); }
    Physics& physics() { return engine().physics(); }
};
