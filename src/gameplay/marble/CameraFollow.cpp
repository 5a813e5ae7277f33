/*
 * Moves the rig in a straight line towards a goal worked out afresh each frame from the target's
 * position. start has to run before update, because the offset taken there fixes the goal.
 */
#include "gameplay/marble/CameraFollow.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using namespace platform;

namespace {

/// `from` moved towards `to` by at most `maxDistance`, never past it.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    Vec3 step = to - from;
    float distance = glm::length(step);
    // A goal within reach is returned exactly, so the rig does not overshoot; with 5 units to go
    // and a limit of 2 it covers two fifths of the way. The zero test keeps the division below
    // defined even for a negative limit.
    if (distance <= maxDistance || distance == 0.0f)
        return to;
    return from + step / distance * maxDistance;
}

} // namespace

const ComponentKind& CameraFollow::staticKind() {
    static const ComponentKind kind = ComponentKind::define<CameraFollow>("CameraFollow")
                                          .field("speedFollow", &CameraFollow::speedFollow)
                                          .field("target", &CameraFollow::target);
    return kind;
}

void CameraFollow::start() {
    instance = this;
    offset = target->position() - transform().position();
}

void CameraFollow::update() {
    if (!canFollow)
        return;
    float maxDistance = speedFollow * World::current().time().deltaTime();
    transform().setPosition(
        moveTowards(transform().position(), target->position() - offset, maxDistance));
}

void CameraFollow::MoveCameraTONewPos(Vec2 /*toNew*/) {
    canFollow = true;
}

} // namespace game
