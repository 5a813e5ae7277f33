#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {

namespace {

uint64_t keyOf(const Object& object) {
    ObjectId id = object.objectId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

const PhysicsBody& bodyOf(const btCollisionObject* object) {
    return *static_cast<const PhysicsBody*>(object->getUserPointer());
}

// Bullet's default filter keeps static and kinematic bodies apart; this one lets a trigger see
// them (see PhysicsBody::mayTouch).
class BodyFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return PhysicsBody::mayTouch(bodyOf(static_cast<btCollisionObject*>(a->m_clientObject)),
                                     bodyOf(static_cast<btCollisionObject*>(b->m_clientObject)));
    }
};

// The nearest hit, skipping bodies whose object or colliders are gone but not yet removed.
class NearestLiveHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    using ClosestRayResultCallback::ClosestRayResultCallback;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return bodyOf(object).object() && ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        // Parts of a compound report their child index with no part number.
        const auto* info = result.m_localShapeInfo;
        part = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int part = -1;
};

} // namespace

struct Physics::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    BodyFilter filter;
};

/// Two colliders in touch after a step.
struct Physics::Touch {
    uint64_t a = 0;
    uint64_t b = 0;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    const PhysicsBody* bodyA = nullptr;
    const PhysicsBody* bodyB = nullptr;
    const btPersistentManifold* manifold = nullptr;
    float separation = 0.0f;

    bool operator<(const Touch& other) const { return a != other.a ? a < other.a : b < other.b; }
    bool samePair(const Touch& other) const { return a == other.a && b == other.b; }
};

/// A contact that began in the last step, kept by handles while the hooks run.
struct Physics::Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<RigidBody> bodyA;
    Ref<RigidBody> bodyB;
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
    bool trigger = false;
    /// Normals point from b towards a.
    std::vector<ContactPoint> points;
};

Physics::Physics() : world_(std::make_unique<World>()) {
    world_->world.setGravity(toBullet(gravity_));
    world_->world.getPairCache()->setOverlapFilterCallback(&world_->filter);
    // Static bodies are moved by us, and we update their boxes when we do.
    world_->world.setForceUpdateAllAabbs(false);
}

Physics::~Physics() {
    for (auto& body : bodies_)
        world_->world.removeRigidBody(&body->body());
}

void Physics::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world_->world.setGravity(toBullet(gravity));
    for (auto& body : bodies_) {
        if (RigidBody* rigidBody = body->rigidBody())
            rigidBody->applyGravity();
    }
}

void Physics::objectChanged(GameObject& object) {
    if (locked_) {
        changed_.push_back(object.objectId());
        return;
    }
    removeBodies(object.objectId());
    rebuild(object);
}

// ---- bodies ----

void Physics::flush() {
    if (locked_)
        return;
    std::vector<ObjectId> changed = std::move(changed_);
    changed_.clear();
    for (ObjectId id : changed) {
        removeBodies(id);
        if (auto* object = dynamic_cast<GameObject*>(ObjectTable::find(id)))
            rebuild(*object);
    }
}

void Physics::removeBodies(ObjectId objectId) {
    std::erase_if(bodies_, [&](const std::unique_ptr<PhysicsBody>& body) {
        if (body->objectId() != objectId)
            return false;
        removeBody(*body);
        return true;
    });
}

void Physics::rebuild(GameObject& object) {
    std::vector<Collider*> colliders;
    object.getComponents(colliders);
    std::erase_if(colliders, [](const Collider* c) { return !c->isSimulated(); });
    RigidBody* rigidBody = object.getComponent<RigidBody>();
    if (rigidBody && rigidBody->isSimulated()) {
        addBody(std::make_unique<PhysicsBody>(object, rigidBody, colliders));
        return;
    }
    for (Collider* collider : colliders)
        addBody(std::make_unique<PhysicsBody>(object, nullptr, std::vector<Collider*>{collider}));
}

void Physics::addBody(std::unique_ptr<PhysicsBody> body) {
    static constexpr int groups[] = {btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::DefaultFilter};
    int group = groups[static_cast<int>(body->motion())];
    world_->world.addRigidBody(&body->body(), group, btBroadphaseProxy::AllFilter);
    if (RigidBody* rigidBody = body->rigidBody())
        rigidBody->attachBody(&body->body());
    bodies_.push_back(std::move(body));
}

void Physics::removeBody(PhysicsBody& body) {
    RigidBody* rigidBody = body.rigidBody();
    if (rigidBody && rigidBody->body_ == &body.body())
        rigidBody->detachBody();
    world_->world.removeRigidBody(&body.body());
}

// ---- step ----

void Physics::step() {
    syncTransforms();
    locked_ = true;
    world_->world.stepSimulation(Time::fixedStep, 0, Time::fixedStep);
    for (auto& body : bodies_)
        body->writeToTransform();
    collectContacts();
    dispatchContacts();
    locked_ = false;
    flush();
}

void Physics::syncTransforms() {
    std::vector<GameObject*> rescaled;
    for (auto& body : bodies_) {
        switch (body->syncFromTransform()) {
        case PhysicsBody::Sync::Rescaled:
            if (GameObject* object = body->object())
                rescaled.push_back(object);
            break;
        case PhysicsBody::Sync::Moved:
            if (body->motion() == PhysicsBody::Motion::Static)
                world_->world.updateSingleAabb(&body->body());
            break;
        case PhysicsBody::Sync::Unchanged:
            break;
        }
    }
    std::sort(rescaled.begin(), rescaled.end());
    rescaled.erase(std::unique(rescaled.begin(), rescaled.end()), rescaled.end());
    for (GameObject* object : rescaled)
        objectChanged(*object);
}

void Physics::gatherTouches() {
    found_.clear();
    btCollisionDispatcher& dispatcher = world_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const PhysicsBody& bodyA = bodyOf(manifold->getBody0());
        const PhysicsBody& bodyB = bodyOf(manifold->getBody1());
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Touch touch{0,
                        0,
                        bodyA.collider(point.m_index0),
                        bodyB.collider(point.m_index1),
                        &bodyA,
                        &bodyB,
                        manifold,
                        point.getDistance()};
            if (!touch.colliderA || !touch.colliderB)
                continue;
            touch.a = keyOf(*touch.colliderA);
            touch.b = keyOf(*touch.colliderB);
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

Physics::Contact Physics::begin(const Touch& touch) const {
    Contact contact{touch.colliderA,
                    touch.colliderB,
                    touch.bodyA->rigidBody(),
                    touch.bodyB->rigidBody(),
                    touch.bodyA->velocityBeforeStep(),
                    touch.bodyB->velocityBeforeStep(),
                    touch.colliderA->isTrigger() || touch.colliderB->isTrigger(),
                    {}};
    if (!contact.trigger) {
        bool flipped = &bodyOf(touch.manifold->getBody0()) != touch.bodyA;
        for (int p = 0; p < touch.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = touch.manifold->getContactPoint(p);
            Vec3 normal = toVec3(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            contact.points.push_back(
                {toVec3(point.getPositionWorldOnB()), normal, point.getDistance()});
        }
    }
    return contact;
}

void Physics::collectContacts() {
    gatherTouches();
    contacts_.clear();
    // A pair begins when its surfaces meet, and stays in touch while Bullet keeps any contact
    // point for it, so that a resting contact does not begin again and again.
    std::erase_if(found_, [&](const Touch& touch) {
        bool wasTouching = std::binary_search(touching_.begin(), touching_.end(), touch);
        if (wasTouching)
            return false;
        if (touch.separation > 0.0f)
            return true;
        contacts_.push_back(begin(touch));
        return false;
    });
    std::swap(touching_, found_);
}

namespace {

// Calls `hook(component, other)` on every enabled component of `self`'s object while both
// colliders live, skipping components that an earlier hook destroyed or disabled.
template <class Hook>
void deliver(const Ref<Collider>& self, const Ref<Collider>& other, Hook hook) {
    if (!self || !other)
        return;
    std::vector<Ref<Component>> components;
    for (const auto& component : self->gameObject().components())
        components.emplace_back(component.get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        Collider* otherCollider = other.get();
        if (!otherCollider || !self)
            return;
        if (component && component->isActiveAndEnabled())
            hook(*component, *otherCollider);
    }
}

Collision collisionWith(Collider& other, RigidBody* otherBody, Vec3 relativeVelocity,
                        const std::vector<ContactPoint>& points, float normalSign) {
    Collision collision{&other, &other.gameObject(), otherBody, points, relativeVelocity};
    for (ContactPoint& point : collision.contacts)
        point.normal *= normalSign;
    return collision;
}

} // namespace

void Physics::dispatchContacts() {
    // Hooks may destroy either side; every delivery checks that both are still there.
    for (const Contact& contact : contacts_) {
        if (contact.trigger) {
            deliver(contact.a, contact.b,
                    [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            deliver(contact.b, contact.a,
                    [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            continue;
        }
        Vec3 relative = contact.velocityB - contact.velocityA;
        deliver(contact.a, contact.b, [&](Component& c, Collider& other) {
            c.onCollisionEnter(
                collisionWith(other, contact.bodyB.get(), relative, contact.points, 1.0f));
        });
        deliver(contact.b, contact.a, [&](Component& c, Collider& other) {
            c.onCollisionEnter(
                collisionWith(other, contact.bodyA.get(), -relative, contact.points, -1.0f));
        });
    }
    contacts_.clear();
}

// ---- queries ----

std::optional<LinecastHit> Physics::linecast(Vec3 from, Vec3 to) {
    if (!locked_) {
        syncTransforms();
        world_->world.updateAabbs();
    }
    NearestLiveHit hit(toBullet(from), toBullet(to));
    world_->world.rayTest(toBullet(from), toBullet(to), hit);
    if (!hit.hasHit())
        return std::nullopt;
    const PhysicsBody& body = bodyOf(hit.m_collisionObject);
    Vec3 point = toVec3(hit.m_hitPointWorld);
    return LinecastHit{body.collider(hit.part), point, glm::normalize(toVec3(hit.m_hitNormalWorld)),
                       glm::length(point - from)};
}

} // namespace platform
