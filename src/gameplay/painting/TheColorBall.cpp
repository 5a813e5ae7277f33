/*
 * Carries a ball from its loop to the picture in two steps: onFalling detaches it and starts a
 * tween, whose completion calls onFallingOnPicture to count the landing and burst. A flag guards
 * each step, so repeated calls change nothing.
 */
#include "gameplay/painting/TheColorBall.h"

#include "gameplay/painting/PictureManager.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace game {

using namespace platform;

const ComponentKind& TheColorBall::staticKind() {
    using B = TheColorBall;
    static const ComponentKind kind = ComponentKind::define<B>("TheColorBall")
                                          .field("vfx", &B::vfx)
                                          .field("trail", &B::trail)
                                          .field("flySpeed", &B::flySpeed);
    return kind;
}

void TheColorBall::start() {
    rb = getComponent<RigidBody>();
}

void TheColorBall::onFalling() {
    if (falling)
        return;
    falling = true;
    // Off its parent, the ball no longer moves with the loop or goes when the loop is destroyed.
    transform().setParent(nullptr, true);
    trail->setActive(true);
    Vec3 spot = PictureManager::instance->returntheSpotToPaint();
    // A ball cut at X 4.2 lands at X 3, while one at 1.5 flies without sideways drift.
    Vec3 target(std::clamp(transform().position().x, -3.0f, 3.0f), spot.y, spot.z);
    TweenManager::current()
        .move(transform(), target, flySpeed)
        .setEase(Ease::Linear)
        .setOwner(*this)
        .onComplete([this] { onFallingOnPicture(); });
}

void TheColorBall::onFallingOnPicture() {
    if (fallenOnPicture)
        return;
    PictureManager::instance->ballLanded();
    fallenOnPicture = true;
    burst();
    World::current().destroy(gameObject());
}

void TheColorBall::burst() {
    Transform& effect = vfx->transform();
    // The effect must leave the ball first, because the ball is destroyed right after this call.
    effect.setParent(nullptr, true);
    effect.translate(Vec3(0.0f, 0.5f, 0.0f));
    // The search includes inactive objects because vfx is still off; the colour is set before
    // activation so that the first particles already have it.
    if (auto* particles = vfx->getComponentInChildren<ParticleSystem>(true))
        particles->setStartColor(myColor);
    vfx->setActive(true);
    World::current().destroy(*vfx, 1.0f);
}

} // namespace game
