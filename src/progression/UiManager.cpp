/*
 * Drives the interface of a level scene: counters, panels, the settings buttons and the request
 * for the next scene. awake publishes the instance and covers the scene with the loading screen;
 * start then fills the labels and button colours from the preference store. Later calls mostly
 * follow one pattern, changing the store or a panel first and then refreshing or animating what
 * shows it. Timed steps run as sequences, so their callers return without waiting.
 */
#include "progression/UiManager.h"

#include "feedback/AudioManager.h"
#include "platform/core/ComponentKind.h"
#include "platform/engine/Scenes.h"
#include "platform/input/Input.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "progression/CalcUtils.h"
#include "progression/ProgressionSaver.h"
#include "progression/StoreKeys.h"
#include "progression/StoredValue.h"

#include <fmt/format.h>

namespace game {

using namespace platform;

// The strings are the names under which fields and methods are registered, separate from the C++
// identifiers; renaming a member does not change them.
const ComponentKind& UiManager::staticKind() {
    using U = UiManager;
    static const ComponentKind kind =
        ComponentKind::define<U>("UiManager")
            .field("moneyCounter", &U::moneyCounter)
            .field("levelText", &U::levelText)
            .field("tutorial", &U::tutorial)
            .field("winPanel", &U::winPanel)
            .field("upgradesPanel", &U::upgradesPanel)
            .field("loadingScreen", &U::loadingScreen)
            .field("sound", &U::sound)
            .field("haptic", &U::haptic)
            .field("moveUpObjects", &U::moveUpObjects)
            .field("MoveDownObjects", &U::MoveDownObjects)
            .method("nextLevel", &U::nextLevel)
            .method("getCurrentPressedButtonImage", &U::getCurrentPressedButtonImage)
            .method("hapticOrSoundButtonPressed", &U::hapticOrSoundButtonPressed);
    return kind;
}

void UiManager::awake() {
    instance = this;
    startSequence(delayedLoadingShow());
}

Sequence UiManager::delayedLoadingShow() {
    loadingScreen->setActive(true);
    co_await waitSeconds(0.5f);
    loadingScreen->setActive(false);
}

// Needs the awake of ProgressionSaver to have run, both for its instance and for the values it
// puts into a new store, such as level 1.
void UiManager::start() {
    PrefsStore& prefs = PrefsStore::current();
    if (tutorial && ProgressionSaver::instance->returnCurrentLevelOfCountUpgrade() > 3)
        tutorial->setActive(true);
    UpdateMoney();
    // Only a setting that is off recolours its button here; one that is on keeps the colour from
    // the scene until it is toggled.
    if (prefs.get(StoreKeys::vibration) == 0)
        haptic->color = grey;
    if (prefs.get(StoreKeys::sound) == 0)
        sound->color = grey;
    AudioManager::instance->updateAudioListner();
    int level = prefs.get(StoreKeys::currentLevel);
    levelText->text = std::to_string(level);
    Analytics::current().progression(ProgressionStatus::Start, fmt::format("level{}", level));
}

void UiManager::update() {
    const Input& input = Input::current();
    // Once the level is over the money has been reset for the next one, so it must not be raised
    // any more.
    if (input.keyDown(Key::M) && !ProgressionSaver::levelEnded()) {
        StoredValue::addMoney(PrefsStore::current(), 1'000'000);
        UpdateMoney();
    }
    if (input.keyDown(Key::N)) {
        // The progress is stored before the scene is requested, so the scene that loads reads the
        // new level.
        ProgressionSaver::instance->updateGameProgress();
        Scenes::current().request(0);
    }
}

void UiManager::UpdateMoney() {
    // Negative stored money reads as 0 and shows as $0; 1500 shows as $1.5K.
    moneyCounter->text =
        fmt::format("${}", CalcUtils::FormatNumber(StoredValue::money(PrefsStore::current())));
    GameObject& counter = moneyCounter->gameObject();
    auto* tweens = counter.getComponent<TweenAnimation>();
    // The order matters: pausing stops a running animation from writing the scale, the reset
    // brings an interrupted label back to full size, and only then does the animation start again.
    // Otherwise quick changes could begin from a half-scaled label.
    if (tweens)
        tweens->pause();
    counter.transform().setLocalScale(Vec3(1.0f));
    if (tweens)
        tweens->restart("ChangeInAmount");
}

void UiManager::tutorialShowHide(bool canShow) {
    if (tutorial)
        tutorial->setActive(canShow);
}

// Returns at once; the panel appears a second later, when the sequence resumes.
void UiManager::onWin() {
    startSequence(showWinSequence());
}

Sequence UiManager::showWinSequence() {
    co_await waitSeconds(1.0f);
    winPanel->setActive(true);
}

// The moves are relative to where each element stands, so a second call would shift the elements
// by a further 500 units.
void UiManager::MoveUiOutOfTheWay() {
    TweenManager& tweens = TweenManager::current();
    for (const Ref<Transform>& element : moveUpObjects)
        tweens.moveYBy(*element, 500.0f, 0.5f).setEase(Ease::OutBack);
    for (const Ref<Transform>& element : MoveDownObjects)
        tweens.moveYBy(*element, -500.0f, 0.5f).setEase(Ease::OutBack);
}

void UiManager::showUI() {
    upgradesPanel->setActive(true);
    Transform& panel = upgradesPanel->transform();
    // The panel's present height is read as the target before the tween starts it at -1000, so it
    // slides up to the place it has in the scene.
    TweenManager::current()
        .moveY(panel, panel.position().y, 0.5f)
        .from(-1000.0f)
        .setEase(Ease::OutBack);
}

void UiManager::nextLevel() {
    Scenes::current().request(0);
}

// Must run before hapticOrSoundButtonPressed for the same press, which recolours and punches the
// image remembered here.
void UiManager::getCurrentPressedButtonImage(Image* image) {
    currentButtonImage = image;
}

void UiManager::hapticOrSoundButtonPressed(const std::string& playerPrefName) {
    PrefsStore& prefs = PrefsStore::current();
    // Any value other than 0 counts as on, and the toggle writes back only 0 or 1.
    bool wasOn = prefs.get(playerPrefName) != 0;
    prefs.set(playerPrefName, wasOn ? 0 : 1);
    Image* image = currentButtonImage.get();
    if (image)
        image->color = wasOn ? grey : green;
    AudioManager::instance->updateAudioListner();
    // Without a remembered image the setting is still stored and the audio updated; only the
    // visual feedback is left out.
    if (!image)
        return;
    TweenManager& tweens = TweenManager::current();
    // Finishing the running tweens first puts the image back at its resting scale, so a quick
    // second press does not punch from a half-shrunk size.
    tweens.completeAll(image->transform());
    tweens.punchScale(image->transform(), Vec3(-0.125f), 0.3f, 10, 1.0f);
}

} // namespace game
