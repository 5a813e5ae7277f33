#pragma once
// The physics world of the engine: gravity, one fixed step of 0.02 s per engine fixed step,
// contact hooks after the step, and line casts, over a Bullet backend (bullet/) that nothing
// outside this library sees. Colliders and rigid bodies register themselves; changes to them
// are applied at once, except while the world steps (contact hooks included), when they wait
// until the step is over, and inside a change batch, when they wait until it closes (a line
// cast or a step applies them first, so that it sees the world as it is).

#include "platform/core/ChangeBatch.h"
#include "platform/core/Current.h"
#include "platform/core/Math.h"
#include "platform/physics/LinecastHit.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace platform {

class GameObject;

class Physics final : public Current<Physics>, private ChangeBatch::Listener {
public:
    static constexpr const char* serviceName = "Physics";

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
    /// enter and collision begin, once per new contact of two colliders, to the components of
    /// each collider's object and of its rigid body's object. Allocates nothing once warm.
    void step();
    /// True while a step (with its contact hooks) is under way.
    bool isStepping() const { return locked_; }

    /// Rebuilds the bodies that `object`'s colliders and rigid body shape, or shaped, at once,
    /// after the step under way, or when the change batch under way closes. Called by the
    /// components themselves.
    void objectChanged(GameObject& object);
    /// Applies the changes waiting for the change batch under way, so that what follows sees
    /// the world as it is; nothing while the world steps. Queries call it themselves.
    void applyChanges();
    /// Brings the bounds of the static bodies of `object`'s colliders up to date after a shape
    /// changed in place (a refitted triangle mesh); moving bodies update theirs every step.
    void shapeRefitted(GameObject& object);

    /// Removes every body at once, for when every object is gone (the engine ends): in time
    /// linear in their number, without looking at what changed.
    void removeEveryBody();

    /// How many rebuilds ran so far, each counting once however many objects it remade (for
    /// benchmarks and tests). A rebuild costs what the change reaches, not a pass over every body.
    long rebuildPasses() const;
    /// How many passes over every body ran so far that built or removed them all at once: a
    /// physics world made after its objects, removeEveryBody (for benchmarks and tests).
    long wholeSetPasses() const;
    /// Blocks the backend has asked for from its own heap since the program started (benchmarks
    /// count them).
    static size_t backendAllocations();

private:
    struct Backend;

    void changeBatchClosed() override { flush(); }
    /// Applies the pending changes unless the step or a change batch is under way.
    void flush();
    /// Brings the bodies to their objects' poses and applies what is pending.
    void catchUp();

    std::unique_ptr<Backend> backend_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool locked_ = false;
};

} // namespace platform
