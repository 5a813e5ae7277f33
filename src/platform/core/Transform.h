#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy:
// parent and ordered children. The world pose is derived from the chain of parents and kept
// until this transform or one of its ancestors changes.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string_view>
#include <vector>

namespace platform {

class Transform : public Component {
public:
    DECLARE_COMPONENT()

    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 position);
    /// Normalises `rotation` unless it is already of unit length (so authored values stay exact).
    void setLocalRotation(Quat rotation);
    void setLocalScale(Vec3 scale);
    /// Euler angles in degrees, applied about z first, then x, then y; read back in [0, 360).
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 position);
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 degrees);
    /// World scale as the product of local scales; lossy under rotated, non-uniform parents.
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    /// The matrix of this object's local translation, rotation and scale.
    Mat4 localMatrix() const;
    /// Maps points from this object's space into world space.
    Mat4 localToWorld() const;
    /// The general inverse of localToWorld().
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 point) const { return Vec3(localToWorld() * Vec4(point, 1.0f)); }
    Vec3 inverseTransformPoint(Vec3 point) const {
        return Vec3(worldToLocal() * Vec4(point, 1.0f));
    }
    Vec3 transformDirection(Vec3 direction) const { return rotation() * direction; }

    void translate(Vec3 offset) { setPosition(position() + offset); }
    /// Rotates by Euler angles in degrees about the local axes.
    void rotate(Vec3 degrees);

    Transform* parent() const { return parent_; }
    /// Re-parents this object; with `keepWorldPose` its world position, rotation and (as far as
    /// the new parent allows) scale stay as they are. A null parent makes it a root.
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(static_cast<size_t>(index)); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// The direct child with this name, or a descendant by a slash-separated path.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class World;
    friend class DestructionQueue;
    void detach();
    /// Stamps the object this transform belongs to (see Object::markChanged): its pose, parent
    /// or children changed.
    void changed();
    /// The local pose or the parent changed: stamps the object and drops the world pose kept by
    /// this transform and its descendants.
    void poseChanged();
    void dropWorldPose();
    /// The world pose of this transform and of each ancestor, made again where dropped.
    struct WorldPose {
        Mat4 localToWorld{1.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 lossyScale{1.0f};
    };
    const WorldPose& worldPose() const;
    /// inverseTransformPoint() undone parent by parent from the root, without matrices.
    Vec3 pointFromWorld(Vec3 point) const;

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Kept while valid; when not, neither are the descendants' (so dropping stops there).
    mutable WorldPose worldPose_;
    mutable bool worldPoseValid_ = false;
};

} // namespace platform
