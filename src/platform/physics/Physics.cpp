#include "platform/physics/Physics.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/FourLaneSolver.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace platform {

namespace {

uint64_t keyOf(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// A fixed bijective mix of the bits (splitmix64's finaliser).
uint64_t scatter(uint64_t key) {
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ull;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebull;
    return key ^ (key >> 31);
}

GameObject* findObject(ObjectId id) {
    return dynamic_cast<GameObject*>(ObjectTable::find(id));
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

// Bullet calls this for every new contact point of a body flagged for it (one of several
// colliders), with the compound child on each side, and takes the materials of those children.
// The rule is Bullet's own: the products of both frictions and of both bouncinesses.
bool mixMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int /*partA*/,
                  int indexA, const btCollisionObjectWrapper* b, int /*partB*/, int indexB) {
    platform::PhysicsMaterial first = bodyOf(a->getCollisionObject()).material(indexA);
    platform::PhysicsMaterial second = bodyOf(b->getCollisionObject()).material(indexB);
    point.m_combinedFriction = first.friction * second.friction;
    point.m_combinedRestitution = first.bounciness * second.bounciness;
    return true;
}

// The object whose bodies hold the colliders on `object`: its carrying rigid body's, or its own
// (static colliders).
ObjectId homeOf(const GameObject& object) {
    RigidBody* carrier = RigidBody::carrying(object);
    return carrier ? carrier->gameObject().objectId() : object.objectId();
}

// Appends the simulated colliders of `root`'s body: on it and below it, down to objects with a
// simulated body of their own.
void gatherColliders(const GameObject& object, const GameObject& root,
                     std::vector<Collider*>& out) {
    if (!object.activeInHierarchy())
        return;
    auto* ownBody = object.getComponent<RigidBody>();
    if (&object != &root && ownBody && ownBody->isSimulated())
        return;
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->isSimulated())
            out.push_back(collider);
    }
    for (const Transform* child : object.transform().children())
        gatherColliders(child->gameObject(), root, out);
}

} // namespace

struct Physics::World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    FourLaneSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    BodyFilter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    SphereMeshCollision::CreateFunc sphereMesh;
    SphereMeshCollision::CreateFunc meshSphere;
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
    /// The range in points_; normals point from b towards a.
    size_t firstPoint = 0;
    size_t pointCount = 0;
};

Physics::Physics() : world_(std::make_unique<World>()) {
    world_->world.setGravity(toBullet(gravity_));
    // Four solver passes instead of Bullet's ten: what the scenes hold (balls rolling on
    // tracks and conveyors, loose piles) settles in four, and the passes were a third of a
    // busy step.
    world_->world.getSolverInfo().m_numIterations = 4;
    // A sphere on a box is met in closed form rather than by Bullet's general convex search
    // (GJK), which it would use otherwise: balls rolling along box walls and ramps cost a
    // fraction as much.
    world_->boxSphere.m_swapped = true;
    world_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                   &world_->sphereBox);
    world_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                   &world_->boxSphere);
    // A sphere on a triangle mesh meets the triangles near it directly, without a triangle
    // shape and a dispatched algorithm for each as Bullet's convex-concave algorithm makes.
    world_->meshSphere.m_swapped = true;
    for (int mesh : {TRIANGLE_MESH_SHAPE_PROXYTYPE, SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE}) {
        world_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, mesh,
                                                       &world_->sphereMesh);
        world_->dispatcher.registerCollisionCreateFunc(mesh, SPHERE_SHAPE_PROXYTYPE,
                                                       &world_->meshSphere);
    }
    world_->world.getPairCache()->setOverlapFilterCallback(&world_->filter);
    // Static bodies are moved by us, and we update their boxes when we do.
    world_->world.setForceUpdateAllAabbs(false);
    // A moving body's box in the tree is stretched ahead of it by half of its size, so
    // that it leaves its box, and is moved in the tree and meets the others there, only every
    // few steps instead of every step; the boxes that did are met one by one, which costs less
    // than meeting the whole trees every step.
    world_->broadphase.m_prediction = 1.0f;
    gContactAddedCallback = mixMaterials;
    // A pair of colliders touches in at most one manifold's points, unless a body has parts:
    // room for those, so that the first contact of four points allocates nothing mid-game.
    collision_.contacts.reserve(MANIFOLD_CACHE_SIZE);
    ChangeBatch::subscribe(*this);
    buildExisting();
}

// The rigid bodies let go of their Bullet bodies, which go with this world: components that
// outlive it (a host that declares its World first) keep no pointer into it.
Physics::~Physics() {
    ChangeBatch::unsubscribe(*this);
    removeEveryBody();
}

void Physics::removeEveryBody() {
    changed_.clear();
    world_->world.releaseEveryBody(world_->broadphase);
    while (!bodies_.empty()) {
        releaseRigidBody(*bodies_.back());
        bodies_.pop_back();
    }
}

// A physics world made after the objects it is to simulate takes them on at once.
void Physics::buildExisting() {
    if (!platform::World::exists())
        return;
    std::vector<ObjectId> ids;
    for (const GameObject* root : platform::World::current().roots())
        collectSimulated(root->transform(), ids);
    if (!ids.empty())
        rebuild(ids);
}

void Physics::collectSimulated(const Transform& transform, std::vector<ObjectId>& ids) {
    const GameObject& object = transform.gameObject();
    if (object.getComponent<Collider>() || object.getComponent<RigidBody>())
        ids.push_back(object.objectId());
    for (const Transform* child : transform.children())
        collectSimulated(*child, ids);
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
    changed_.push_back(object.objectId());
    flush();
}

void Physics::shapeRefitted(GameObject& object) {
    for (const auto& body : bodies_) {
        if (body->object() == &object && body->motion() == PhysicsBody::Motion::Static)
            world_->world.updateSingleAabb(&body->body());
    }
}

// ---- bodies ----

void Physics::flush() {
    if (!ChangeBatch::isOpen())
        applyChanges();
}

void Physics::applyChanges() {
    if (locked_ || changed_.empty())
        return;
    std::vector<ObjectId> changed = std::move(changed_);
    changed_.clear();
    rebuild(changed);
}

void Physics::rebuild(const std::vector<ObjectId>& changedIds) {
    ++rebuildPasses_;
    std::vector<GameObject*> held;
    std::vector<const Transform*> changed;
    held.reserve(2 * changedIds.size());
    changed.reserve(changedIds.size());
    for (ObjectId id : changedIds) {
        if (GameObject* object = findObject(id)) {
            held.push_back(object);
            changed.push_back(&object->transform());
        }
    }
    std::sort(changed.begin(), changed.end());
    std::vector<const PhysicsBody*> involved;
    for (const auto& body : bodies_) {
        if (body->involves(changed)) {
            body->heldObjects(held);
            involved.push_back(body.get());
        }
    }
    std::sort(involved.begin(), involved.end());
    std::vector<ObjectId> homes;
    homes.reserve(held.size());
    for (const GameObject* object : held)
        homes.push_back(homeOf(*object));
    auto before = [](ObjectId a, ObjectId b) {
        return keyOf(a) < keyOf(b);
    };
    std::sort(homes.begin(), homes.end(), before);
    homes.erase(std::unique(homes.begin(), homes.end()), homes.end());
    std::erase_if(bodies_, [&](const std::unique_ptr<PhysicsBody>& body) {
        bool isHome = std::binary_search(homes.begin(), homes.end(), body->home(), before);
        if (!isHome && !std::binary_search(involved.begin(), involved.end(), body.get()))
            return false;
        removeBody(*body);
        return true;
    });
    // Bullet's bounding-volume tree stays balanced only when what it is given does not arrive
    // in spatial order, and objects made one after another usually stand one beside another:
    // build in an order scattered by a hash of the ids.
    std::sort(homes.begin(), homes.end(),
              [](ObjectId a, ObjectId b) { return scatter(keyOf(a)) < scatter(keyOf(b)); });
    for (ObjectId home : homes) {
        if (GameObject* object = findObject(home))
            build(*object);
    }
}

void Physics::build(GameObject& home) {
    auto* rigidBody = home.getComponent<RigidBody>();
    if (rigidBody && rigidBody->isSimulated()) {
        buildRigidBody(home, *rigidBody);
        return;
    }
    std::vector<Collider*> colliders;
    home.getComponents(colliders);
    for (Collider* collider : colliders) {
        if (collider->isSimulated())
            addBody(std::make_unique<PhysicsBody>(PhysicsBody::Role::Static, home, nullptr,
                                                  std::vector<Collider*>{collider}));
    }
}

void Physics::buildRigidBody(GameObject& object, RigidBody& rigidBody) {
    std::vector<Collider*> colliders;
    gatherColliders(object, object, colliders);
    // A trigger inside the compound would push, and a kinematic body's triangle mesh is no
    // convex child: those go on their own, following their objects.
    bool dynamic = !rigidBody.isKinematic();
    auto attached = std::stable_partition(colliders.begin(), colliders.end(), [&](Collider* c) {
        return !c->isTrigger() && (dynamic || c->isConvex());
    });
    std::vector<Collider*> shaping(colliders.begin(), attached);
    addBody(std::make_unique<PhysicsBody>(PhysicsBody::Role::Body, object, &rigidBody, shaping));
    for (auto it = attached; it != colliders.end(); ++it)
        addBody(std::make_unique<PhysicsBody>(PhysicsBody::Role::Attached, (*it)->gameObject(),
                                              &rigidBody, std::vector<Collider*>{*it}));
}

void Physics::addBody(std::unique_ptr<PhysicsBody> body) {
    static constexpr int groups[] = {btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::DefaultFilter};
    int group = groups[static_cast<int>(body->motion())];
    if (body->inWorld())
        world_->world.addRigidBody(&body->body(), group, btBroadphaseProxy::AllFilter);
    // After adding: the world puts static objects to sleep, and a sleeping pair never meets.
    if (body->motion() == PhysicsBody::Motion::Kinematic)
        body->body().forceActivationState(DISABLE_DEACTIVATION);
    if (body->role() == PhysicsBody::Role::Body)
        body->rigidBody()->attachBody(&body->body(), body->centerOfMass());
    bodies_.push_back(std::move(body));
}

void Physics::removeBody(PhysicsBody& body) {
    releaseRigidBody(body);
    if (body.inWorld())
        world_->world.removeRigidBody(&body.body());
}

void Physics::releaseRigidBody(PhysicsBody& body) {
    RigidBody* rigidBody = body.rigidBody();
    if (rigidBody && rigidBody->body_ == &body.body())
        rigidBody->detachBody();
}

// ---- step ----

void Physics::step() {
    syncTransforms();
    locked_ = true;
    for (auto& body : bodies_)
        body->saveKinematicState(Time::fixedStep);
    world_->world.stepSimulation(Time::fixedStep, 0, Time::fixedStep);
    PhysicsBody::PoseCache pose;
    for (auto& body : bodies_)
        body->writeToTransform(pose);
    collectContacts();
    dispatchContacts();
    locked_ = false;
    flush();
}

void Physics::syncTransforms() {
    rescaled_.clear();
    PhysicsBody::PoseCache pose;
    for (auto& body : bodies_) {
        switch (body->syncFromTransform(pose)) {
        case PhysicsBody::Sync::Rescaled:
            if (GameObject* object = body->object())
                rescaled_.push_back(object);
            break;
        case PhysicsBody::Sync::Moved:
            if (body->motion() == PhysicsBody::Motion::Static)
                world_->world.updateSingleAabb(&body->body());
            break;
        case PhysicsBody::Sync::Reshaped:
            reshaped(*body);
            break;
        case PhysicsBody::Sync::Unchanged:
            break;
        }
    }
    std::sort(rescaled_.begin(), rescaled_.end());
    rescaled_.erase(std::unique(rescaled_.begin(), rescaled_.end()), rescaled_.end());
    // One rebuild for all the bodies that cannot take the new scale in place, with the changes
    // still pending: what follows sees the world as it is.
    for (GameObject* object : rescaled_)
        changed_.push_back(object->objectId());
    applyChanges();
}

void Physics::reshaped(PhysicsBody& body) {
    if (!body.inWorld())
        return;
    // The pairs of the old shape start again with the new one.
    btBroadphaseProxy* proxy = body.body().getBroadphaseHandle();
    world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &world_->dispatcher);
    world_->world.updateSingleAabb(&body.body());
}

void Physics::gatherTouches() {
    found_.clear();
    btCollisionDispatcher& dispatcher = world_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // Most pairs near each other have no point (yet): their bodies are not looked at.
        if (manifold->getNumContacts() == 0)
            continue;
        const PhysicsBody& bodyA = bodyOf(manifold->getBody0());
        const PhysicsBody& bodyB = bodyOf(manifold->getBody1());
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

void Physics::addTouch(const btPersistentManifold& manifold, const PhysicsBody& bodyA, int partA,
                       const PhysicsBody& bodyB, int partB, float separation) {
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

void Physics::begin(const Touch& touch) {
    Contact contact{touch.colliderA,
                    touch.colliderB,
                    touch.bodyA->rigidBody(),
                    touch.bodyB->rigidBody(),
                    touch.bodyA->velocityBeforeStep(),
                    touch.bodyB->velocityBeforeStep(),
                    touch.colliderA->isTrigger() || touch.colliderB->isTrigger(),
                    points_.size(),
                    0};
    if (!contact.trigger) {
        bool flipped = &bodyOf(touch.manifold->getBody0()) != touch.bodyA;
        for (int p = 0; p < touch.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = touch.manifold->getContactPoint(p);
            Vec3 normal = toVec3(point.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
            points_.push_back({toVec3(point.getPositionWorldOnB()), normal, point.getDistance()});
        }
        contact.pointCount = points_.size() - contact.firstPoint;
    }
    contacts_.push_back(contact);
}

void Physics::collectContacts() {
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

// Hooks may destroy either side, or the bodies: every hook call looks them up again.
template <class Hook>
void Physics::deliver(const Ref<Collider>& self, const Ref<RigidBody>& selfBody,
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
    if (body && &body->gameObject() != &object)
        addRecipients(body->gameObject());
    for (const Ref<Component>& ref : recipients_) {
        Component* component = ref.get();
        Collider* otherCollider = other.get();
        if (!otherCollider || !self)
            return;
        if (component && component->isActiveAndEnabled())
            hook(*component, *otherCollider);
    }
}

const Collision& Physics::collisionWith(const Contact& contact, Collider& other,
                                        RigidBody* otherBody, Vec3 relativeVelocity,
                                        float normalSign) {
    collision_.collider = &other;
    collision_.gameObject = &other.gameObject();
    collision_.rigidBody = otherBody;
    collision_.relativeVelocity = relativeVelocity;
    auto first = points_.begin() + static_cast<ptrdiff_t>(contact.firstPoint);
    collision_.contacts.assign(first, first + static_cast<ptrdiff_t>(contact.pointCount));
    for (ContactPoint& point : collision_.contacts)
        point.normal *= normalSign;
    return collision_;
}

void Physics::dispatchContacts() {
    for (const Contact& contact : contacts_) {
        if (contact.trigger) {
            deliver(contact.a, contact.bodyA, contact.b,
                    [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            deliver(contact.b, contact.bodyB, contact.a,
                    [](Component& c, Collider& other) { c.onTriggerEnter(other); });
            continue;
        }
        Vec3 relative = contact.velocityB - contact.velocityA;
        deliver(contact.a, contact.bodyA, contact.b, [&](Component& c, Collider& other) {
            c.onCollisionEnter(collisionWith(contact, other, contact.bodyB.get(), relative, 1.0f));
        });
        deliver(contact.b, contact.bodyB, contact.a, [&](Component& c, Collider& other) {
            c.onCollisionEnter(
                collisionWith(contact, other, contact.bodyA.get(), -relative, -1.0f));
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
