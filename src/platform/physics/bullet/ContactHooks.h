#pragma once
// Delivers the contacts that began in a step to the components of both sides: trigger enter, or
// collision begin with the contact's points, to the components of each collider's object and
// of its rigid body's object.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

#include <vector>

namespace platform {

class Collider;
class Component;
class RigidBody;
struct BegunContact;

class ContactHooks {
public:
    ContactHooks();

    /// Calls the hooks of `contacts`, whose points are ranges of `points`. Hooks may destroy
    /// either side, or the bodies: every call looks them up again.
    void deliver(const std::vector<BegunContact>& contacts,
                 const std::vector<ContactPoint>& points);

private:
    /// Calls `hook(component, other)` on the components of `self`'s object and of its body's.
    template <class Hook>
    void deliverTo(const Ref<Collider>& self, const Ref<RigidBody>& selfBody,
                   const Ref<Collider>& other, Hook hook);
    /// The collision `contact` is for one side, `other` being the other side's collider.
    const Collision& collisionWith(const BegunContact& contact,
                                   const std::vector<ContactPoint>& points, Collider& other,
                                   RigidBody* otherBody, Vec3 relativeVelocity, float normalSign);

    // Kept between steps so that a warm step allocates nothing.
    std::vector<Ref<Component>> recipients_;
    Collision collision_;
};

} // namespace platform
