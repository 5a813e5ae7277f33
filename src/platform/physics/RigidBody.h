#pragma once
// Puts its object under the physics engine's control: a dynamic body is moved by gravity,
// forces and contacts and writes its pose back to its transform; a kinematic one is not moved
// by physics but follows its transform each step and pushes dynamic bodies aside. The colliders
// on its object and on the objects below it that have no rigid body of their own give it its
// shape; a dynamic body turns about their centre.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class GameObject;
class PhysicsBody;

/// How addForce applies its vector: force and acceleration act over the step, impulse and
/// velocity change at once; acceleration and velocity change ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Component {
public:
    DECLARE_COMPONENT()

    float mass() const { return mass_; }
    /// Kilograms, usually 1; values below 1e-7 are raised to it.
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    /// Linear damping per second, usually 0.
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular damping per second, usually 0.05.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    /// Whether Bullet sweeps the body along its motion in steps where it moves farther than
    /// about its own size, so that a fast body cannot pass through thin colliders. Off by
    /// default: it costs a cast per fast step.
    bool continuousCollision() const { return continuousCollision_; }
    void setContinuousCollision(bool continuous);

    /// World-space velocity in units per second.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    /// World-space angular velocity in radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    /// The object's world pose as the body holds it; setting it moves the object there.
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);

    /// True while the body takes part in the simulation (enabled, its object active).
    bool isSimulated() const { return simulated_; }
    /// The simulated rigid body that carries the colliders on `object`: the nearest at or above
    /// it, or nullptr.
    static RigidBody* carrying(const GameObject& object);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class BodySet;
    /// Keeps the backend body's state (velocities, forces of this step), then forgets it.
    void detachBody();
    void attachBody(PhysicsBody& body);
    void applyGravity();
    void changed();
    /// Gives this body its backend body now if a change batch holds it back, so that reading or
    /// pushing it acts on the world as it is.
    void catchUp() const;

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool continuousCollision_ = false;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    Vec3 force_{0.0f};
    bool simulated_ = false;
    PhysicsBody* body_ = nullptr;
};

} // namespace platform
