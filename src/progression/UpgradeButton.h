#pragma once
// The button that sells one upgrade: shows its price and level, colours itself by whether the
// player can afford it, and on a press buys it (money down, level and price up, an effect, the
// notification of what the upgrade drives) or refuses with a shake and a failure effect. The
// display and the purchase use the stored values cached on the last frame.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "progression/UpgradeBase.h"

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UpgradeButton : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Shows the finger pointer on the first level while the upgrade with index 1 is at
    /// level 1.
    void start() override;
    /// Shows the cached values, then refreshes the cache from the store.
    void update() override;

    /// The click handler: buys when the cached money covers the cached price, else refuses.
    void onPressing();
    /// Makes an active copy of `g` at its world pose, destroyed 0.5 s later.
    void spawnAnObject(platform::GameObject& g);
    /// Completes every running tween of `t` at once, without completion callbacks.
    void stopActiveTween(platform::Transform& t);

    platform::Ref<UpgradeBase> upgradeBase;
    /// Its object carries the Outline that shows affordability.
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Image> moneyLabel;
    platform::Ref<platform::Text> priceText;
    platform::Ref<platform::Text> currentLevelText;
    /// Element 0 plays on a purchase, element 1 on a refusal.
    std::vector<platform::Ref<platform::GameObject>> effects;
    platform::Ref<platform::GameObject> fingerPointer;
    platform::Rgba activeColor;
    platform::Rgba disabledColor;
    platform::Rgba outlineColor;

    int money = 0;
    int currentPrice = 0;
    int currentLevel = 0;

private:
    /// A label's text as last formatted, and what it was formatted from, so that an unchanged
    /// value is not formatted again every frame.
    struct Label {
        std::optional<int> value;
        std::locale locale;
        std::string text;
    };

    /// Puts `prefix` and `value` (formatted) into `text`, formatting only when the value or the
    /// number locale changed since the last frame.
    static void show(platform::Text& text, Label& label, const char* prefix, int value);
    /// The Outline on the button's object, looked up again only when the one found before is
    /// gone or the button changed.
    platform::Outline* outline();
    void purchase();
    void refuse();
    void notifyListeners() const;

    Label priceLabel_;
    Label levelLabel_;
    platform::Ref<platform::Outline> outline_;
    /// The upgrade name the store keys below were built for.
    std::string keysOf_;
    std::string levelKey_;
    std::string priceKey_;
};

} // namespace game
