#include "platform/physics/bullet/BodySet.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/ObjectKey.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>

namespace platform {

namespace {

// A fixed bijective mix of the bits (splitmix64's finaliser).
uint64_t scatter(uint64_t key) {
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ull;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebull;
    return key ^ (key >> 31);
}

GameObject* findObject(ObjectId id) {
    return dynamic_cast<GameObject*>(ObjectTable::find(id));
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

// True when a proper ancestor of `transform` is among `changed` (in address order).
bool changedAbove(const Transform& transform, const std::vector<const Transform*>& changed) {
    for (const Transform* t = transform.parent(); t; t = t->parent()) {
        if (std::binary_search(changed.begin(), changed.end(), t))
            return true;
    }
    return false;
}

} // namespace

BodySet::~BodySet() {
    removeEveryBody();
}

void BodySet::removeEveryBody() {
    changed_.clear();
    if (index_.empty())
        return;
    ++wholeSetPasses_;
    world_.releaseEveryBody();
    // One pass, each body with its handle and its rigid body's release, so that the memory of
    // thousands of bodies is gone through once.
    index_.clear(
        [](PhysicsBody& body) {
            releaseRigidBody(body);
            BulletWorld::freeHandle(body);
        },
        BulletWorld::prefetchHandle);
}

// A physics world made after the objects it is to simulate takes them on at once.
void BodySet::buildExisting() {
    if (!World::exists())
        return;
    std::vector<ObjectId> ids;
    for (const GameObject* root : World::current().roots())
        collectSimulated(root->transform(), ids);
    if (ids.empty())
        return;
    ++wholeSetPasses_;
    rebuild(ids);
}

void BodySet::collectSimulated(const Transform& transform, std::vector<ObjectId>& ids) {
    const GameObject& object = transform.gameObject();
    if (object.getComponent<Collider>() || object.getComponent<RigidBody>())
        ids.push_back(object.objectId());
    for (const Transform* child : transform.children())
        collectSimulated(*child, ids);
}

void BodySet::collectHolders(const Transform& transform, std::vector<BodyIndex::Position>& out) {
    index_.appendHolders(transform.gameObject().objectId(), out);
    for (const Transform* child : transform.children())
        collectHolders(*child, out);
}

void BodySet::shapeRefitted(GameObject& object) {
    std::vector<BodyIndex::Position> holders;
    index_.appendHolders(object.objectId(), holders);
    index_.sortUnique(holders);
    for (BodyIndex::Position holder : holders) {
        PhysicsBody& body = index_.body(holder);
        if (body.object() == &object && body.motion() == PhysicsBody::Motion::Static)
            world_.updateBounds(body);
    }
}

void BodySet::gravityChanged() {
    index_.forEach([](PhysicsBody& body) {
        if (RigidBody* rigidBody = body.rigidBody())
            rigidBody->applyGravity();
    });
}

void BodySet::rebuildChanged() {
    if (changed_.empty())
        return;
    std::vector<ObjectId> changed = std::move(changed_);
    changed_.clear();
    rebuild(changed);
}

std::vector<BodyIndex::Position> BodySet::reached(const std::vector<ObjectId>& changedIds,
                                                  std::vector<GameObject*>& held) {
    std::vector<const Transform*> changed;
    std::vector<BodyIndex::Position> bodies;
    changed.reserve(changedIds.size());
    for (ObjectId id : changedIds) {
        if (GameObject* object = findObject(id)) {
            held.push_back(object);
            changed.push_back(&object->transform());
        } else {
            // Dead: its bodies hold what is gone.
            index_.appendHolders(id, bodies);
        }
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    // A change reaches the bodies that hold its object or one below it; the objects below a
    // changed one that changed too are reached from it.
    for (const Transform* transform : changed) {
        if (!changedAbove(*transform, changed))
            collectHolders(*transform, bodies);
    }
    index_.sortUnique(bodies);
    for (BodyIndex::Position body : bodies)
        index_.body(body).heldObjects(held);
    return bodies;
}

void BodySet::rebuild(const std::vector<ObjectId>& changedIds) {
    ++rebuilds_;
    std::vector<GameObject*> held;
    held.reserve(2 * changedIds.size());
    std::vector<BodyIndex::Position> leaving = reached(changedIds, held);
    std::vector<ObjectId> homes;
    homes.reserve(held.size());
    for (const GameObject* object : held)
        homes.push_back(homeOf(*object));
    auto before = [](ObjectId a, ObjectId b) {
        return keyOf(a) < keyOf(b);
    };
    std::sort(homes.begin(), homes.end(), before);
    homes.erase(std::unique(homes.begin(), homes.end()), homes.end());
    // Every body of the homes goes as well, in the order they were added, as Bullet saw them.
    for (ObjectId home : homes)
        index_.appendHomed(home, leaving);
    index_.sortUnique(leaving);
    for (BodyIndex::Position body : leaving) {
        removeBody(index_.body(body));
        index_.erase(body);
    }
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

void BodySet::build(GameObject& home) {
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

void BodySet::buildRigidBody(GameObject& object, RigidBody& rigidBody) {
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

void BodySet::addBody(std::unique_ptr<PhysicsBody> body) {
    world_.add(*body);
    if (body->role() == PhysicsBody::Role::Body)
        body->rigidBody()->attachBody(*body);
    index_.add(std::move(body));
}

void BodySet::removeBody(PhysicsBody& body) {
    releaseRigidBody(body);
    world_.remove(body);
}

void BodySet::releaseRigidBody(PhysicsBody& body) {
    RigidBody* rigidBody = body.rigidBody();
    if (rigidBody && rigidBody->body_ == &body)
        rigidBody->detachBody();
}

} // namespace platform
