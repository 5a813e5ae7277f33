#pragma once
// The keeper of the level scenes' progress in the persistent store: fills it with the starting
// values on the very first run, advances the level and resets money and upgrades when a level
// is completed, holds the upgrade definitions in slot order (0 blade size, 1 speed, 2 income)
// and shows the upgrade buttons once slot 0 reaches level 4. Every read goes to the store and
// every change is written at once.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progression/UpgradeBase.h"

#include <vector>

namespace game {

class ProgressionSaver : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The ProgressionSaver of the loaded scene; set on creation.
    static inline platform::Ref<ProgressionSaver> instance;

    /// Sets instance, fills the store on the first run ("start" still 0), then gives every
    /// upgrade whose keys are missing its starting values.
    void awake() override;
    /// showButtons.
    void start() override;
    /// The tutorial hint's one-time trigger, in a scene whose HUD has a hint.
    void update() override;

    /// Writes the first-run values.
    void OneTimeInit();
    /// Slot 0 at level 4 or more: activates every button; otherwise deactivates all but
    /// button 0, which keeps its state.
    void showButtons();
    /// The stored level of slot 0; 0 without upgrades.
    int returnCurrentLevelOfCountUpgrade() const;
    const std::vector<platform::Ref<UpgradeBase>>& ReturnAllUpgradeBases() const {
        return upgradeBases;
    }
    /// Next level, next picture (wrapping after the last), then resetProgress.
    void updateGameProgress();
    /// Picture fill 0, every upgrade at level 1 and its starting price, money back to
    /// startingMoney.
    void resetProgress();
    /// True from updateGameProgress until the next scene's saver takes over: the level is over
    /// and money and upgrades stay as reset.
    static bool levelEnded();

    int startingMoney = 1000;
    std::vector<platform::Ref<UpgradeBase>> upgradeBases;
    std::vector<platform::Ref<platform::GameObject>> upgradeButtons;

private:
    void resetUpgrades();
    void startMissingUpgrades();

    bool levelEnded_ = false;
};

} // namespace game
