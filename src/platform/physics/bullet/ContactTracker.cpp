#include "platform/physics/bullet/ContactTracker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ObjectKey.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {

void ContactTracker::gatherTouches() {
    found_.clear();
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
        // Most pairs near each other have no point (yet): their bodies are not looked at.
        if (manifold->getNumContacts() == 0)
            continue;
        const PhysicsBody& bodyA = PhysicsBody::of(manifold->getBody0());
        const PhysicsBody& bodyB = PhysicsBody::of(manifold->getBody1());
        if (bodyA.numbersParts() || bodyB.numbersParts()) {
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                addTouch(*manifold, bodyA, point.m_index0, bodyB, point.m_index1,
                         point.getDistance());
            }
            continue;
        }
        // Every point is of the same two colliders: one touch at the closest.
        float separation = manifold->getContactPoint(0).getDistance();
        for (int p = 1; p < manifold->getNumContacts(); ++p)
            separation = std::min(separation, manifold->getContactPoint(p).getDistance());
        addTouch(*manifold, bodyA, 0, bodyB, 0, separation);
    }
    std::sort(found_.begin(), found_.end());
    std::vector<Touch>& now = found_;
    size_t kept = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (kept > 0 && now[kept - 1].samePair(now[i])) {
            now[kept - 1].separation = std::min(now[kept - 1].separation, now[i].separation);
            continue;
        }
        now[kept++] = now[i];
    }
    now.resize(kept);
}

void ContactTracker::addTouch(const btPersistentManifold& manifold, const PhysicsBody& bodyA,
                              int partA, const PhysicsBody& bodyB, int partB, float separation) {
    Ref<Collider> refA = bodyA.colliderRef(partA);
    Ref<Collider> refB = bodyB.colliderRef(partB);
    // The keys come from the handles, so that the colliders themselves are not read.
    Touch touch{keyOf(refA.id()), keyOf(refB.id()), refA.get(), refB.get(),
                &bodyA,           &bodyB,           &manifold,  separation};
    if (!touch.colliderA || !touch.colliderB)
        return;
    if (touch.b < touch.a) {
        std::swap(touch.a, touch.b);
        std::swap(touch.colliderA, touch.colliderB);
        std::swap(touch.bodyA, touch.bodyB);
    }
    if (!found_.empty() && found_.back().samePair(touch))
        found_.back().separation = std::min(found_.back().separation, touch.separation);
    else
        found_.push_back(touch);
}

void ContactTracker::begin(const Touch& touch) {
    BegunContact contact{touch.colliderA,
                         touch.colliderB,
                         touch.bodyA->rigidBody(),
                         touch.bodyB->rigidBody(),
                         touch.bodyA->velocityBeforeStep(),
                         touch.bodyB->velocityBeforeStep(),
                         touch.colliderA->isTrigger() || touch.colliderB->isTrigger(),
                         points_.size(),
                         0};
    if (!contact.trigger) {
        bool flipped = &PhysicsBody::of(touch.manifold->getBody0()) != touch.bodyA;
        for (int p = 0; p < touch.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = touch.manifold->getContactPoint(p);
            Vec3 normal = toVec3(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            points_.push_back({toVec3(point.getPositionWorldOnB()), normal, point.getDistance()});
        }
        contact.pointCount = points_.size() - contact.firstPoint;
    }
    contacts_.push_back(contact);
}

void ContactTracker::collect() {
    gatherTouches();
    contacts_.clear();
    points_.clear();
    // A pair begins when its surfaces meet, and stays in touch while Bullet keeps any contact
    // point for it, so that a resting contact does not begin again and again.
    // Both lists are sorted by pair: one walk through each finds the pairs already in touch.
    size_t previous = 0;
    size_t kept = 0;
    for (const Touch& touch : found_) {
        while (previous < touching_.size() && touching_[previous] < touch)
            ++previous;
        bool wasTouching = previous < touching_.size() && touching_[previous].samePair(touch);
        if (!wasTouching && touch.separation > 0.0f)
            continue;
        if (!wasTouching)
            begin(touch);
        found_[kept++] = touch;
    }
    found_.resize(kept);
    std::swap(touching_, found_);
}

} // namespace platform
