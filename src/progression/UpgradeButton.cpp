/*
 * Sells one upgrade from a button whose display and purchases both work on values cached from the
 * preferences store. Each frame, update draws the cached money, price and level and then reads
 * them again, so a change in the store reaches the screen one frame later. A press completes the
 * running tweens, then goes to purchase or refuse by comparing the cached money with the cached
 * price. A purchase writes the store before it tells the money counter, the saver's buttons and
 * the listeners of the upgrade's slot.
 */
#include "progression/UpgradeButton.h"

#include "feedback/HapticManager.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/NumberLocale.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/store/PrefsStore.h"
#include "platform/tween/TweenManager.h"
#include "progression/CalcUtils.h"
#include "progression/ProgressionSaver.h"
#include "progression/StoreKeys.h"
#include "progression/StoredValue.h"
#include "progression/UiManager.h"
#include "progression/UpgradeListeners.h"

#include <algorithm>

namespace game {

using namespace platform;

namespace {

constexpr Rgba black{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

const ComponentKind& UpgradeButton::staticKind() {
    using U = UpgradeButton;
    // money, currentPrice and currentLevel are not registered as fields: update fills them from
    // the store on every frame.
    static const ComponentKind kind = ComponentKind::define<U>("UpgradeButton")
                                          .field("upgradeBase", &U::upgradeBase)
                                          .field("button", &U::button)
                                          .field("moneyLabel", &U::moneyLabel)
                                          .field("priceText", &U::priceText)
                                          .field("currentLevelText", &U::currentLevelText)
                                          .field("effects", &U::effects)
                                          .field("fingerPointer", &U::fingerPointer)
                                          .field("activeColor", &U::activeColor)
                                          .field("disabledColor", &U::disabledColor)
                                          .field("outlineColor", &U::outlineColor)
                                          .method("onPressing", &U::onPressing);
    return kind;
}

void UpgradeButton::start() {
    PrefsStore& prefs = PrefsStore::current();
    // The bare name is a counter of its own, which purchase raises together with the level key.
    // Once it is past 1 the pointer is not shown here, even on level 1.
    if (upgradeBase->index == 1 && prefs.get(upgradeBase->nameOfUpgrade) <= 1 &&
        prefs.get(StoreKeys::currentLevel) == 1)
        fingerPointer->setActive(true);
}

void UpgradeButton::update() {
    bool affordable = money >= currentPrice;
    if (Outline* found = outline())
        found->effectColor = affordable ? outlineColor : black;
    moneyLabel->color = affordable ? activeColor : disabledColor;
    show(*priceText, priceLabel_, "$", currentPrice);
    show(*currentLevelText, levelLabel_, "Lvl. ", currentLevel);

    PrefsStore& prefs = PrefsStore::current();
    const std::string& name = upgradeBase->nameOfUpgrade;
    // The two keys are joined again only when the asset's name changes, which spares the string
    // work on other frames. This must come before the reads below.
    if (keysOf_ != name) {
        keysOf_ = name;
        levelKey_ = name + StoreKeys::levelSuffix;
        priceKey_ = name + StoreKeys::priceSuffix;
    }
    currentLevel = prefs.get(levelKey_);
    // A price below the starting price (a damaged store) would sell the upgrade for less.
    currentPrice = std::max(prefs.get(priceKey_), upgradeBase->startingPrice);
    money = StoredValue::money(prefs);
}

void UpgradeButton::show(Text& text, Label& label, const char* prefix, int value) {
    const std::locale& locale = NumberLocale::current();
    // An empty optional differs from any int, so the first call formats even a value of 0.
    if (label.value != value || label.locale != locale) {
        label.text = prefix + CalcUtils::FormatNumber(value);
        label.value = value;
        label.locale = locale;
    }
    if (text.text != label.text)
        text.text = label.text;
}

Outline* UpgradeButton::outline() {
    GameObject& holder = button->gameObject();
    Outline* found = outline_.get();
    // The holder is compared too, because button may point to another object while the old Outline
    // still lives. Without an Outline the result is null, and update then leaves out the outline
    // colour.
    if (!found || &found->gameObject() != &holder) {
        found = holder.getComponent<Outline>();
        outline_ = found;
    }
    return found;
}

void UpgradeButton::onPressing() {
    // Once the level is won nothing is sold until the next one has loaded.
    if (ProgressionSaver::levelEnded())
        return;
    // Completing the old tween first keeps quick presses from starting a punch on a half-turned or
    // half-shrunk button.
    stopActiveTween(transform());
    // Exact money is enough: with 10 money and a price of 10 the purchase goes through.
    if (money < currentPrice)
        refuse();
    else
        purchase();
    HapticManager::instance->playTheLightHaptics();
}

void UpgradeButton::refuse() {
    TweenManager::current()
        .punchRotation(transform(), Vec3(-6.0f), 0.3f, 10, 1.0f)
        .setEase(Ease::OutBack);
    GameObject& failure = *effects[1];
    World::current().destroy(*Scenes::current().instantiate(failure, failure.transform().position(),
                                                            failure.transform().rotation()),
                             0.5f);
    spawnAnObject(failure);
}

void UpgradeButton::purchase() {
    TweenManager::current()
        .punchScale(transform(), Vec3(1.0f) / -10.0f, 0.3f, 10, 1.0f)
        .setEase(Ease::OutBack);
    PrefsStore& prefs = PrefsStore::current();
    const std::string& name = upgradeBase->nameOfUpgrade;
    StoredValue::add(prefs, name, 1);
    // Uses the cached level from before this purchase: with a factor of 10 at level 3 the price
    // rises by 30. Widening to 64 bits first keeps the product from overflowing int.
    StoredValue::add(prefs, name + StoreKeys::priceSuffix,
                     int64_t{upgradeBase->priceIncreaseFactor} * currentLevel);
    StoredValue::add(prefs, name + StoreKeys::levelSuffix, 1);
    // Must precede UpdateMoney, which shows the stored money.
    StoredValue::addMoney(prefs, -int64_t{currentPrice});
    UiManager::instance->UpdateMoney();
    ProgressionSaver::instance->showButtons();
    spawnAnObject(*effects[0]);
    fingerPointer->setActive(false);
    notifyListeners();
}

void UpgradeButton::notifyListeners() const {
    const auto& slots = ProgressionSaver::instance->upgradeBases;
    int count = std::min(UpgradeListeners::slotCount, static_cast<int>(slots.size()));
    for (int slot = 0; slot < count; ++slot) {
        // Slots are matched by name and the loop does not stop at a match, so two announced slots
        // with the same name are both notified.
        if (upgradeBase->nameOfUpgrade == slots[static_cast<size_t>(slot)]->nameOfUpgrade)
            UpgradeListeners::notify(slot);
    }
}

void UpgradeButton::spawnAnObject(GameObject& g) {
    // Beside the template, so that a text effect stays on its canvas and is drawn.
    Transform& place = g.transform();
    GameObject* copy =
        Scenes::current().instantiate(g, place.position(), place.rotation(), place.parent());
    // The template may be inactive in the scene, so the copy is switched on explicitly.
    copy->setActive(true);
    World::current().destroy(*copy, 0.5f);
}

void UpgradeButton::stopActiveTween(Transform& t) {
    TweenManager::current().completeAll(t);
}

} // namespace game
