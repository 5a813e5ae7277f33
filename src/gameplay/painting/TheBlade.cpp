/*
 * Recomputes the blade's length from the stored upgrade level in update and hands balls that touch
 * the trigger to TheColorBall::onFalling. start fetches the upgrade entry that update
 * dereferences, so it has to run first. Since update reads the level itself, a purchase lengthens
 * the blade without the listener, which only plays the effects.
 */
#include "gameplay/painting/TheBlade.h"

#include "gameplay/painting/TheColorBall.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/physics/Collider.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenManager.h"
#include "progression/ProgressionSaver.h"
#include "progression/UpgradeListeners.h"

#include <algorithm>

namespace game {

using namespace platform;

const ComponentKind& TheBlade::staticKind() {
    using B = TheBlade;
    static const ComponentKind kind =
        ComponentKind::define<B>("TheBlade")
            .field("sizeIncreasePerUpgrade", &B::sizeIncreasePerUpgrade)
            .field("minSize", &B::minSize)
            .field("slicerController", &B::slicerController)
            .field("vfx", &B::vfx)
            .field("rootObject", &B::rootObject);
    return kind;
}

void TheBlade::awake() {
    instance = this;
    UpgradeListeners::listen(0, *this, [this] { OnSuccessfulUpgrading(); });
}

void TheBlade::start() {
    bladeSizeBase = ProgressionSaver::instance->upgradeBases[0];
}

void TheBlade::update() {
    int level = PrefsStore::current().get(bladeSizeBase->nameOfUpgrade);
    // A stored level above maxLimit counts as maxLimit: with the default sizes, level 12 and a
    // limit of 10 give 0.75 + 0.1 * 10 = 1.75.
    level = std::min(level, bladeSizeBase->maxLimit);
    bladeCurrentSize = minSize + sizeIncreasePerUpgrade * static_cast<float>(level);
    slicerController->Size.x = bladeCurrentSize;
    slicerController->RefreshSlice();
}

void TheBlade::onTriggerEnter(Collider& other) {
    if (auto* ball = other.gameObject().getComponent<TheColorBall>())
        ball->onFalling();
}

void TheBlade::OnSuccessfulUpgrading() {
    Transform& place = vfx->transform();
    GameObject* effect = Scenes::current().instantiate(*vfx, place.position(), place.rotation());
    effect->setActive(true);
    World::current().destroy(*effect, 2.0f);
    // Both ends of the pop are fixed, from about 0.83 up to 1, so repeated purchases cannot make
    // the scale drift.
    TweenManager::current()
        .scale(rootObject->transform(), Vec3(1.0f), 0.35f)
        .from(Vec3(1.0f / 1.2f))
        .setEase(Ease::OutBack);
}

void TheBlade::onPictureComplete() {
    TweenManager::current().scale(transform(), Vec3(0.0f), 0.5f).setEase(Ease::OutBack);
}

} // namespace game
