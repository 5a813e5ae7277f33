/*
 * Seeds, advances and resets the progress values in the preference store. awake makes sure that
 * the keys exist before start and update read levels from them; updateGameProgress later moves to
 * the next level and picture and resets the rest. The upgrade lists set in the scene decide which
 * upgrade keys are touched. Apart from levelEnded_, the progress itself is held in the store and
 * not in this object.
 */
#include "progression/ProgressionSaver.h"

#include "platform/core/ComponentKind.h"
#include "platform/store/PrefsStore.h"
#include "progression/PictureData.h"
#include "progression/StoreKeys.h"
#include "progression/StoredValue.h"
#include "progression/UiManager.h"

namespace game {

using namespace platform;

const ComponentKind& ProgressionSaver::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<ProgressionSaver>("ProgressionSaver")
            .field("startingMoney", &ProgressionSaver::startingMoney)
            .field("upgradeBases", &ProgressionSaver::upgradeBases)
            .field("upgradeButtons", &ProgressionSaver::upgradeButtons);
    return kind;
}

void ProgressionSaver::awake() {
    instance = this;
    // An absent flag reads as 0, so a new store takes this branch once; later runs skip it and
    // keep their money and levels.
    if (PrefsStore::current().get(StoreKeys::start, 0) == 0) {
        PrefsStore::current().set(StoreKeys::start, 1);
        OneTimeInit();
    }
    // A store started by a scene that names fewer upgrades (the compare level names none) lacks
    // the keys of the others.
    startMissingUpgrades();
}

void ProgressionSaver::start() {
    showButtons();
}

void ProgressionSaver::update() {
    // The tutorial hint shows once per installation, when slot 0 first passes level 3, in a
    // scene that has one to show.
    if (!UiManager::instance || !UiManager::instance->tutorial)
        return;
    // Level 4 is the first to pass. The flag is stored before the hint is shown, so the following
    // frames do not trigger it again.
    if (returnCurrentLevelOfCountUpgrade() > 3 &&
        PrefsStore::current().get(StoreKeys::tutorial) == 0) {
        PrefsStore::current().set(StoreKeys::tutorial, 1);
        UiManager::instance->tutorialShowHide(true);
    }
}

void ProgressionSaver::OneTimeInit() {
    PrefsStore& prefs = PrefsStore::current();
    prefs.set(StoreKeys::money, startingMoney);
    resetUpgrades();
    prefs.set(StoreKeys::sound, 1);
    prefs.set(StoreKeys::vibration, 1);
    prefs.set(StoreKeys::tutorial, 0);
    prefs.set(StoreKeys::currentLevel, 1);
    prefs.set(StoreKeys::pictureProgress, 0);
    prefs.set(StoreKeys::pictureIndex, 0);
}

// Writes three keys for each upgrade, built from its name: the bare name, the price and the
// displayed level. Both levels go back to 1 together so that they agree.
void ProgressionSaver::resetUpgrades() {
    PrefsStore& prefs = PrefsStore::current();
    for (const Ref<UpgradeBase>& upgrade : upgradeBases) {
        const std::string& name = upgrade->nameOfUpgrade;
        prefs.set(name, 1);
        prefs.set(name + StoreKeys::priceSuffix, upgrade->startingPrice);
        prefs.set(name + StoreKeys::levelSuffix, 1);
    }
}

// Tests each key by itself, so an upgrade with only some of its keys gets the rest and existing
// values are left alone.
void ProgressionSaver::startMissingUpgrades() {
    PrefsStore& prefs = PrefsStore::current();
    auto startIfMissing = [&prefs](const std::string& key, int32_t value) {
        if (!prefs.has(key))
            prefs.set(key, value);
    };
    for (const Ref<UpgradeBase>& upgrade : upgradeBases) {
        const std::string& name = upgrade->nameOfUpgrade;
        startIfMissing(name, 1);
        startIfMissing(name + StoreKeys::priceSuffix, upgrade->startingPrice);
        startIfMissing(name + StoreKeys::levelSuffix, 1);
    }
}

void ProgressionSaver::showButtons() {
    bool unlocked = returnCurrentLevelOfCountUpgrade() > 3;
    // While locked the loop begins at 1 and hides the later buttons without touching button 0;
    // once unlocked it begins at 0 and shows them all.
    for (size_t i = unlocked ? 0 : 1; i < upgradeButtons.size(); ++i)
        upgradeButtons[i]->setActive(unlocked);
}

int ProgressionSaver::returnCurrentLevelOfCountUpgrade() const {
    // Guards the access to slot 0; the 0 returned also keeps the buttons locked and the hint
    // untriggered.
    if (upgradeBases.empty())
        return 0;
    return PrefsStore::current().get(upgradeBases[0]->nameOfUpgrade);
}

void ProgressionSaver::updateGameProgress() {
    // Belongs to this object and not to the store, so the saver of the next scene starts with
    // false again.
    levelEnded_ = true;
    PrefsStore& prefs = PrefsStore::current();
    StoredValue::add(prefs, StoreKeys::currentLevel, 1);
    // Without pictures in the scene (a level of another type) the index stays at 0.
    int pictures = PictureData::instance ? PictureData::instance->ReturnTotalPictures() : 0;
    // add returns the index already advanced: with 5 pictures, 4 becomes 5 and wraps to 0. With
    // none, 1 >= 0 also leads back to 0.
    if (StoredValue::add(prefs, StoreKeys::pictureIndex, 1) >= pictures)
        prefs.set(StoreKeys::pictureIndex, 0);
    resetProgress();
    // The next level must survive the page closing right after the win.
    prefs.keepAtOnce();
}

bool ProgressionSaver::levelEnded() {
    return instance && instance->levelEnded_;
}

// Leaves the level and picture index alone, so updateGameProgress can call it after advancing
// them.
void ProgressionSaver::resetProgress() {
    PrefsStore::current().set(StoreKeys::pictureProgress, 0);
    resetUpgrades();
    PrefsStore::current().set(StoreKeys::money, startingMoney);
}

} // namespace game
