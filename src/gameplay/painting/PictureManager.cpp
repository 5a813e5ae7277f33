/*
 * Turns the count of landed balls into the picture's fill, the saved progress and the end of the
 * level. ballLanded changes only the count and the money; update carries the count to the image,
 * the slider and the store, and decides when to complete. From there control runs once through
 * completion, spinAway, afterSpin and the confetti sequence. start has to run first, since it sets
 * ballToWin, the divisor of the ratio, which must be above zero.
 */
#include "gameplay/painting/PictureManager.h"

#include "gameplay/painting/SpawnSystem.h"
#include "gameplay/painting/TheBlade.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "progression/PictureData.h"
#include "progression/ProgressionSaver.h"
#include "progression/StoreKeys.h"
#include "progression/StoredValue.h"
#include "progression/UiManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using namespace platform;

const ComponentKind& PictureManager::staticKind() {
    using P = PictureManager;
    static const ComponentKind kind = ComponentKind::define<P>("PictureManager")
                                          .field("allImagesToSwap", &P::allImagesToSwap)
                                          .field("picSlider", &P::picSlider)
                                          .field("indicator", &P::indicator)
                                          .field("sliderUi", &P::sliderUi)
                                          .field("pictureHolder", &P::pictureHolder)
                                          .field("confettiHolder", &P::confettiHolder);
    return kind;
}

void PictureManager::awake() {
    instance = this;
}

void PictureManager::start() {
    World::current().time().setTargetFrameRate(60);
    // Slot 2 is the income upgrade; its nameOfUpgrade is the store key that ballLanded reads.
    incomeUpgradeBase = ProgressionSaver::instance->upgradeBases[2];
    picSlider->setFillAmount(0.0f);
    ballToWin = PictureData::instance->ReturnBallsToWin();
    // A stored count outside [0, need] (a damaged store) is held to it.
    float stored = static_cast<float>(PrefsStore::current().get(StoreKeys::pictureProgress));
    currentBallsFallen = std::clamp(stored, 0.0f, ballToWin);
    Sprite* picture = PictureData::instance->ReturnCurrentPicture();
    for (const Ref<Image>& image : allImagesToSwap)
        image->sprite = picture;
}

void PictureManager::update() {
    // With 30 of 120 balls the ratio is 0.25. The slider takes it at once while the image eases to
    // it, so the shown fill lags behind the count, and the count can pass ballToWin before
    // completion.
    float ratio = currentBallsFallen / ballToWin;
    TweenManager::current().fill(*picSlider, ratio, 0.5f);
    sliderUi->setValue(ratio);
    if (hasCompleted)
        return;
    // Written only before completion: once the store has moved on, the finished picture's count
    // must not be saved over it.
    PrefsStore::current().set(StoreKeys::pictureProgress, static_cast<int>(currentBallsFallen));
    // A restored count may fill the picture before the starting loops are laid out: the
    // completion waits for the conveyor and the blade, as it would after a live landing.
    if (picSlider->fillAmount() >= 0.99f && SpawnSystem::instance->canMove)
        completion();
}

void PictureManager::ballLanded() {
    currentBallsFallen += 1.0f;
    // Balls still in flight at completion land on a level whose money is already reset.
    if (hasCompleted)
        return;
    PrefsStore& prefs = PrefsStore::current();
    // The stored level is itself the pay per ball, so level 3 pays 3.
    StoredValue::addMoney(prefs, prefs.get(incomeUpgradeBase->nameOfUpgrade));
    UiManager::instance->UpdateMoney();
}

Vec3 PictureManager::returntheSpotToPaint() {
    auto& picture = static_cast<RectTransform&>(picSlider->transform());
    Vec2 max = picture.rect().max();
    float fill = picSlider->fillAmount();
    auto& spot = static_cast<RectTransform&>(indicator->transform());
    // The shown fill is used, not the count, so balls aim at the visible edge. With a rect maximum
    // of (100, 80), a fill of 0.75 gives (25, 20), and a fill of 0 gives (-50, -40).
    spot.setAnchoredPosition(Vec2(max.x * fill - max.x * 0.5f, max.y * fill - max.y * 0.5f));
    return spot.position();
}

void PictureManager::completion() {
    // Set before anything else, so that later updates return early and the completion does not run
    // twice.
    hasCompleted = true;
    SpawnSystem::instance->onPictureComplete();
    TheBlade::instance->onPictureComplete();
    // Reported before updateGameProgress advances the store, so that the event carries the level
    // just finished.
    Analytics::current().progression(
        ProgressionStatus::Complete,
        fmt::format("level{}", PrefsStore::current().get(StoreKeys::currentLevel)));
    ProgressionSaver::instance->updateGameProgress();
    spinAway();
}

void PictureManager::spinAway() {
    TweenManager& tweens = TweenManager::current();
    Transform& holder = pictureHolder->transform();
    // The camera's position mirrored through the world origin: a camera at (0, 5, -10) makes the
    // holder look at (0, -5, 10).
    Vec3 opposite = -Camera::main()->transform().position();
    tweens.lookAt(holder, opposite, 0.5f).setDelay(0.5f);
    tweens.moveYBy(holder, 15.0f, 0.5f).setDelay(0.5f);
    tweens.moveXBy(holder, 2.0f, 0.5f).setDelay(0.5f);
    // Starts at 1 s, just as the three tweens above end. Two incremental loops of 180 degrees make
    // one full turn in 0.3 s, so afterSpin runs about 1.3 s after completion.
    tweens.rotateBy(holder, Vec3(0.0f, 180.0f, 0.0f), 0.15f)
        .setLoops(2, LoopType::Incremental)
        .setEase(Ease::Linear)
        .setDelay(1.0f)
        .setOwner(*this)
        .onComplete([this] { afterSpin(); });
}

void PictureManager::afterSpin() {
    UiManager::instance->MoveUiOutOfTheWay();
    // The sequence runs on over later frames, so the confetti appears while the win flow is
    // already under way.
    startSequence(PlayConfettiSequence());
    if (auto* tweens = picSlider->transform().parent()->gameObject().getComponent<TweenAnimation>())
        tweens->play("Scale");
    UiManager::instance->onWin();
}

Sequence PictureManager::PlayConfettiSequence() {
    Ref<GameObject> holder = confettiHolder;
    for (int i = 0; holder && i < holder->transform().childCount(); ++i) {
        co_await waitSeconds(0.2f);
        // Checked again because the holder or some of its children may have gone during the wait.
        if (holder && i < holder->transform().childCount())
            holder->transform().child(i)->gameObject().setActive(true);
    }
}

} // namespace game
