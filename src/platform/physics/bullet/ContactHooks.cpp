/*
 * Tells the components on both sides of each begun contact about it, side a first and then side b.
 * For each side, the recipients are gathered as handles before the first hook runs, and each
 * handle is resolved again just before its call, since a hook may destroy anything. The recipient
 * list and the collision are members reused from call to call, so a hook must not start another
 * delivery.
 */
#include "platform/physics/bullet/ContactHooks.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/ContactTracker.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace platform {

ContactHooks::ContactHooks() {
    // A pair of colliders touches in at most one manifold's points, unless a body has parts:
    // room for those, so that the first contact of four points allocates nothing mid-game.
    collision_.contacts.reserve(MANIFOLD_CACHE_SIZE);
}

template <class Hook>
void ContactHooks::deliverTo(const Ref<Collider>& self, const Ref<RigidBody>& selfBody,
                             const Ref<Collider>& other, Hook hook) {
    if (!self || !other)
        return;
    // Components whose class keeps the empty hooks would do nothing with the call: they are
    // left out.
    recipients_.clear();
    auto addRecipients = [this](const GameObject& holder) {
        for (const auto& component : holder.components()) {
            if (component->kind().hearsContacts())
                recipients_.emplace_back(component.get());
        }
    };
    const GameObject& object = self->gameObject();
    addRecipients(object);
    const RigidBody* body = selfBody.get();
    // A collider on the same object as its rigid body would otherwise have its components called
    // twice.
    if (body && &body->gameObject() != &object)
        addRecipients(body->gameObject());
    for (const Ref<Component>& ref : recipients_) {
        Component* component = ref.get();
        Collider* otherCollider = other.get();
        // Checked before every call, because an earlier recipient may have destroyed either
        // collider; the remaining recipients then hear nothing.
        if (!otherCollider || !self)
            return;
        if (component && component->isActiveAndEnabled())
            hook(*component, *otherCollider);
    }
}

// Returns the shared collision_, which the next call overwrites: a component that wants to keep
// the data must copy it. It is refilled for each recipient, so the body pointer is current.
const Collision& ContactHooks::collisionWith(const BegunContact& contact,
                                             const std::vector<ContactPoint>& points,
                                             Collider& other, RigidBody* otherBody,
                                             Vec3 relativeVelocity, float normalSign) {
    collision_.collider = &other;
    collision_.gameObject = &other.gameObject();
    collision_.rigidBody = otherBody;
    collision_.relativeVelocity = relativeVelocity;
    // With firstPoint 4 and pointCount 2, this copies points 4 and 5.
    auto first = points.begin() + static_cast<ptrdiff_t>(contact.firstPoint);
    collision_.contacts.assign(first, first + static_cast<ptrdiff_t>(contact.pointCount));
    for (ContactPoint& point : collision_.contacts)
        point.normal *= normalSign;
    return collision_;
}

void ContactHooks::deliver(const std::vector<BegunContact>& contacts,
                           const std::vector<ContactPoint>& points) {
    for (const BegunContact& contact : contacts) {
        if (contact.trigger) {
            deliverTo(contact.a, contact.bodyA, contact.b,
                      [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            deliverTo(contact.b, contact.bodyB, contact.a,
                      [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            continue;
        }
        // The other side's velocity as seen from a: with a moving at 3 along x and b at rest it is
        // -3, and b's side gets +3. The normals flip likewise, so that each side sees them
        // pointing towards itself.
        Vec3 relative = contact.velocityB - contact.velocityA;
        deliverTo(contact.a, contact.bodyA, contact.b, [&](Component& c, Collider& other) {
            c.onCollisionEnter(
                collisionWith(contact, points, other, contact.bodyB.get(), relative, 1.0f));
        });
        deliverTo(contact.b, contact.bodyB, contact.a, [&](Component& c, Collider& other) {
            c.onCollisionEnter(
                collisionWith(contact, points, other, contact.bodyA.get(), -relative, -1.0f));
        });
    }
}

} // namespace platform
