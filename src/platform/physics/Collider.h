#pragma once
// Base of the physics shapes attached to scene objects. A collider on an object with a rigid
// body shapes that body; without one it is static and follows its transform when moved. A
// trigger reports overlaps and does not push back.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

class btCollisionShape;

namespace platform {

class RigidBody;

class Collider : public Component {
public:
    DECLARE_COMPONENT()

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// The enabled rigid body on this object that this collider shapes, or nullptr.
    RigidBody* attachedRigidBody() const;
    /// The collider's box in world space.
    virtual Aabb bounds() const = 0;
    /// The shape's centre in its object's space.
    virtual Vec3 center() const { return Vec3(0.0f); }
    /// True while the collider takes part in the simulation (enabled, its object active).
    bool isSimulated() const { return simulated_; }

    /// A new Bullet shape of this collider at world `scale`; `convex` asks for one that a
    /// dynamic body can carry. Null when there is nothing to collide with (no mesh, say).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale, bool convex) const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    /// Rebuilds this collider's body, at once or, while the world steps, after the step.
    void shapeChanged();

private:
    bool isTrigger_ = false;
    bool simulated_ = false;
};

} // namespace platform
