#pragma once
// The physics world of the engine, over Bullet: gravity, one fixed step of 0.02 s per engine
// fixed step, contact hooks after the step, and line casts. Colliders and rigid bodies register
// themselves; changes to them are applied at once, except while the world steps (contact hooks
// included): those wait until the step is over.

#include "platform/core/Current.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectId.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class PhysicsBody;

/// The nearest collider a line cast met; the pointer is valid for the calling code only.
struct LinecastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    /// The surface normal at the hit, facing the start of the line.
    Vec3 normal{0.0f};
    /// Distance from the start of the line to the hit.
    float distance = 0.0f;
};

class Physics : public Current<Physics> {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Usually (0, -9.81, 0).
    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 gravity);

    /// The nearest collider (triggers included) on the segment from `from` to `to`.
    std::optional<LinecastHit> linecast(Vec3 from, Vec3 to);

    /// Advances the world by one fixed step and delivers the contact hooks it produced: trigger
    /// enter and collision begin, to the components of both objects, once per new contact.
    void step();
    /// True while a step (with its contact hooks) is under way.
    bool isStepping() const { return locked_; }

    /// Rebuilds the bodies of `object` from its colliders and rigid body, at once or after the
    /// step under way. Called by the components themselves.
    void objectChanged(GameObject& object);

private:
    struct World;
    struct Contact;
    struct Touch;

    void flush();
    void removeBodies(ObjectId objectId);
    void rebuild(GameObject& object);
    void addBody(std::unique_ptr<PhysicsBody> body);
    void removeBody(PhysicsBody& body);
    void syncTransforms();
    /// Every pair of colliders with contact points after the step, sorted, one entry per pair.
    void gatherTouches();
    Contact begin(const Touch& touch) const;
    void collectContacts();
    void dispatchContacts();

    std::unique_ptr<World> world_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<ObjectId> changed_;
    std::vector<Touch> touching_;
    std::vector<Touch> found_;
    std::vector<Contact> contacts_;
    bool locked_ = false;
};

} // namespace platform
