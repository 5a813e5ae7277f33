/*
 * Keeps a local pose per scene object and works out the world pose on demand, going up the parent
 * chain and caching a result in each transform on the way. Changing a local value stamps the
 * object and drops the cached poses beneath it. World setters convert their argument into the
 * parent's space and store only local values. Each parent link is matched by an entry in the
 * parent's child list, and both must change together.
 */
#include "platform/core/Transform.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

// eulerFromQuat() reads matrix elements that fit only this product order, so the two must change
// together.
Quat quatFromEuler(Vec3 degrees) {
    Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
           glm::angleAxis(r.z, Vec3(0, 0, 1));
}

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative angle such as -1e-9 becomes exactly 360 when 360 is added in float, which
    // the half-open range excludes.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Inverse of quatFromEuler: R = Ry * Rx * Rz, so m12 = -sin x, m02 / m22 give y, m10 / m11 give z.
Vec3 eulerFromQuat(Quat q) {
    glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the element just past 1, where asin gives NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near x = 90 or -90 degrees (within about 0.8) both arguments of each atan2 approach zero,
    // and y and z turn about the same axis. The other branch sets z to 0 and lets y carry the
    // whole turn.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 degrees = glm::degrees(Vec3(x, y, z));
    return {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
}

} // namespace

const ComponentKind& Transform::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Transform>("Transform")
            .property("position", &Transform::localPosition, &Transform::setLocalPosition)
            .property("rotation", &Transform::localRotation, &Transform::setLocalRotation)
            .property("scale", &Transform::localScale, &Transform::setLocalScale)
            .onePerObject();
    return kind;
}

Transform::~Transform() {
    // The engine detaches children before it destroys an object; what is left here is the link
    // to the parent.
    assert(children_.empty());
    detach();
}

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    poseChanged();
}

void Transform::setLocalRotation(Quat rotation) {
    float lengthSquared = glm::dot(rotation, rotation);
    // The tolerance applies to the squared length, so 1e-5 here allows an error of about 5e-6 in
    // the length itself.
    localRotation_ = std::abs(lengthSquared - 1.0f) > 1e-5f ? glm::normalize(rotation) : rotation;
    poseChanged();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    poseChanged();
}

Vec3 Transform::localEulerAngles() const {
    return eulerFromQuat(localRotation_);
}
void Transform::setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = quatFromEuler(degrees);
    poseChanged();
}

const Transform::WorldPose& Transform::worldPose() const {
    if (worldPoseValid_)
        return worldPose_;
    if (parent_) {
        // Asking the parent first validates every ancestor's cache before this one, which is what
        // lets dropWorldPose() stop early.
        const WorldPose& parent = parent_->worldPose();
        worldPose_ = {parent.localToWorld * localMatrix(), parent.rotation * localRotation_,
                      parent.lossyScale * localScale_};
    } else {
        worldPose_ = {localMatrix(), localRotation_, localScale_};
    }
    worldPoseValid_ = true;
    return worldPose_;
}

Vec3 Transform::position() const {
    return Vec3(worldPose().localToWorld[3]);
}

Quat Transform::rotation() const {
    return worldPose().rotation;
}

void Transform::setPosition(Vec3 position) {
    localPosition_ = parent_ ? parent_->pointFromWorld(position) : position;
    poseChanged();
}

Vec3 Transform::pointFromWorld(Vec3 point) const {
    // A zero scale has no inverse: there the general matrix inverse answers, as everywhere.
    if (glm::any(glm::equal(localScale_, Vec3(0.0f))))
        return inverseTransformPoint(point);
    // Recursion reaches the root first, then each level undoes translation, rotation and scale in
    // that order. With a root at x = 10 and scale 2, world x = 14 becomes (14 - 10) / 2 = 2.
    Vec3 inParent = parent_ ? parent_->pointFromWorld(point) : point;
    return glm::inverse(localRotation_) * (inParent - localPosition_) / localScale_;
}

void Transform::setRotation(Quat rotation) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

Vec3 Transform::eulerAngles() const {
    return eulerFromQuat(rotation());
}
void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(quatFromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    return worldPose().lossyScale;
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the columns puts scale before rotation; the translation column set last is left
    // unscaled.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.0f);
    return m;
}

Mat4 Transform::localToWorld() const {
    return worldPose().localToWorld;
}

Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

void Transform::rotate(Vec3 degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    setLocalRotation(localRotation_ * quatFromEuler(degrees));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_)
        return;
    // A loop in the hierarchy would leave worldPose() and root() without an end to reach.
    assert(!parent || (parent != this && !parent->isChildOf(*this)));
    // Read before detach(), which clears the parent and drops the cached pose.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    detach();
    parent_ = parent;
    // detach() does nothing for a former root, so its cached pose has to be dropped here.
    poseChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->changed();
    }
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 3 gives 2; a zero parent axis takes the world
        // value to avoid dividing by zero. The pose was already dropped by setRotation() and not
        // rebuilt since, so a direct write is enough.
        localScale_ = {parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z};
    }
    gameObject().parentChanged();
}

void Transform::detach() {
    if (!parent_)
        return;
    // From the back: children of a destroyed object leave last first, each found at once.
    auto& siblings = parent_->children_;
    // base() of a reverse iterator points one past the element found, hence the - 1. This
    // transform must be in the list.
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    parent_->changed();
    parent_ = nullptr;
    poseChanged();
}

void Transform::changed() {
    gameObject().markChanged();
}

void Transform::poseChanged() {
    changed();
    dropWorldPose();
}

void Transform::dropWorldPose() {
    // A transform moved ten times between two reads walks its subtree only the first time.
    if (!worldPoseValid_)
        return;
    worldPoseValid_ = false;
    for (Transform* c : children_)
        c->dropWorldPose();
}

int Transform::siblingIndex() const {
    if (!parent_)
        return gameObject().rootIndex();
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_)
        return;
    // From the back: children of a destroyed object leave last first, each found at once.
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    // Clamped after the removal, so the index counts the other siblings: among four children, 3 or
    // more means last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->changed();
}

Transform* Transform::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head)
            continue;
        if (slash == std::string_view::npos)
            return c;
        // Siblings may share a name: if the rest of the path fails under one, the search goes on
        // with the next.
        if (Transform* found = c->find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &ancestor)
            return true;
    }
    return false;
}

} // namespace platform
