#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/BodySet.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/ContactHooks.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/RayQuery.h"
#include "platform/physics/bullet/Stepper.h"

namespace platform {

struct Physics::Backend {
    BulletWorld world;
    BodySet bodies{world};
    Stepper stepper{world, bodies};
    ContactTracker contacts{world.dispatcher()};
    ContactHooks hooks;
};

Physics::Physics() : backend_(std::make_unique<Backend>()) {
    backend_->world.setGravity(gravity_);
    ChangeBatch::subscribe(*this);
    backend_->bodies.buildExisting();
}

// The rigid bodies let go of their Bullet bodies, which go with this world: components that
// outlive it (a host that declares its World first) keep no pointer into it.
Physics::~Physics() {
    ChangeBatch::unsubscribe(*this);
    removeEveryBody();
}

void Physics::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    backend_->world.setGravity(gravity);
    backend_->bodies.gravityChanged();
}

void Physics::objectChanged(GameObject& object) {
    backend_->bodies.queue(object.objectId());
    flush();
}

void Physics::flush() {
    if (!ChangeBatch::isOpen())
        applyChanges();
}

void Physics::applyChanges() {
    if (!locked_)
        backend_->bodies.rebuildChanged();
}

void Physics::shapeRefitted(GameObject& object) {
    backend_->bodies.shapeRefitted(object);
}

void Physics::removeEveryBody() {
    backend_->bodies.removeEveryBody();
}

long Physics::rebuildPasses() const {
    return backend_->bodies.rebuilds();
}

long Physics::wholeSetPasses() const {
    return backend_->bodies.wholeSetPasses();
}

size_t Physics::backendAllocations() {
    return BulletWorld::allocations();
}

void Physics::catchUp() {
    // One rebuild for the bodies that cannot take a new scale in place and the changes still
    // pending: what follows sees the world as it is.
    backend_->stepper.syncTransforms();
    applyChanges();
}

void Physics::step() {
    catchUp();
    locked_ = true;
    backend_->stepper.step();
    backend_->contacts.collect();
    backend_->hooks.deliver(backend_->contacts.begun(), backend_->contacts.points());
    backend_->contacts.clearBegun();
    locked_ = false;
    flush();
}

std::optional<LinecastHit> Physics::linecast(Vec3 from, Vec3 to) {
    if (!locked_) {
        catchUp();
        backend_->world.updateAllBounds();
    }
    return nearestHit(backend_->world, from, to);
}

} // namespace platform
