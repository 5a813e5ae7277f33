#pragma once
// Base of the physics shapes attached to scene objects. A collider shapes the nearest rigid body
// at or above its object in the hierarchy and moves with it; with no body above it, it is static
// and follows its transform when moved. A trigger reports overlaps and does not push back.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsMaterial.h"

namespace platform {

class RigidBody;

class Collider : public Component {
public:
    DECLARE_COMPONENT()

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    const platform::PhysicsMaterial& material() const { return material_; }
    void setMaterial(const platform::PhysicsMaterial& material);
    /// The simulated rigid body this collider shapes (the nearest at or above its object), or
    /// nullptr when it is static.
    RigidBody* attachedRigidBody() const;
    /// The collider's box in world space.
    virtual Aabb bounds() const = 0;
    /// The shape's centre in its object's space.
    virtual Vec3 center() const { return Vec3(0.0f); }
    /// True while the collider takes part in the simulation (enabled, its object active).
    bool isSimulated() const { return simulated_; }

    /// Whether the collider's shape is convex even when a convex one is not asked for (a mesh
    /// collider's is a triangle mesh then).
    virtual bool isConvex() const { return true; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;
    /// Rebuilds this collider's body, at once or, while the world steps, after the step.
    void shapeChanged();

private:
    bool isTrigger_ = false;
    platform::PhysicsMaterial material_;
    bool simulated_ = false;
};

} // namespace platform
