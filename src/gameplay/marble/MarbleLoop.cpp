/*
 * Circulates marbles that already exist as children of marbleHolder: they are switched on and
 * moved, not created here. A repeated call of enableActivateMarbles after the stored level has
 * risen adds marbles and leaves the running ones alone.
 */
#include "gameplay/marble/MarbleLoop.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace game {

using namespace platform;

const ComponentKind& MarbleLoop::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<MarbleLoop>("MarbleLoop")
            .field("_boxCollider", &MarbleLoop::_boxCollider)
            .field("marbleHolder", &MarbleLoop::marbleHolder)
            .field("marbleCountBase", &MarbleLoop::marbleCountBase)
            .method("enableActivateMarbles", &MarbleLoop::enableActivateMarbles);
    return kind;
}

void MarbleLoop::enableActivateMarbles() {
    int level = PrefsStore::current().get(marbleCountBase->nameOfUpgrade);
    level = std::min(level, marbleCountBase->maxLimit);
    // A holder with fewer marbles than the count activates all it has.
    level = std::min(level, marbleHolder->childCount());
    // A level of 12 with a limit of 10 and 6 children activates 6; a level of zero activates none.
    for (int i = 0; i < level; ++i)
        marbleHolder->child(i)->gameObject().setActive(true);
}

void MarbleLoop::transportUp(GameObject& objToTransport) {
    Vec3 point = RandomPointInBounds(_boxCollider->bounds());
    Transform& marble = objToTransport.transform();
    // Moved before it is activated, so that a marble switched off at the finish line does not
    // become active there again.
    marble.setPosition({point.x, point.y, 0.0f});
    objToTransport.setActive(true);
    TweenManager::current().scale(marble, Vec3(1.0f), 0.5f).from(Vec3(0.1f)).setEase(Ease::OutBack);
}

Vec3 MarbleLoop::RandomPointInBounds(const Aabb& bounds) {
    Random& random = World::current().random();
    Vec3 min = bounds.min();
    Vec3 max = bounds.max();
    // Each axis takes its own draw in a fixed order. transportUp drops the Z value, but the draw
    // still advances the shared random generator.
    float x = random.range(min.x, max.x);
    float y = random.range(min.y, max.y);
    float z = random.range(min.z, max.z);
    return {x, y, z};
}

} // namespace game
