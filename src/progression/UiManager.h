#pragma once
// The level scene's on-screen interface: the money counter, the level number, the sound and
// vibration switches, the tutorial hint, the upgrades panel, the loading screen and the win
// panel. Shows the starting values and reports the level's start to analytics, pulses the
// money counter when money changes, slides the interface away when the picture is complete,
// shows the win panel and loads the next level. Keys M (a million money) and N (skip the
// level) are development shortcuts.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class UiManager : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The UiManager of the loaded scene; set on creation.
    static inline platform::Ref<UiManager> instance;
    /// A switch that is off.
    static constexpr platform::Rgba grey{0.5f, 0.5f, 0.5f, 1.0f};
    /// A switch just switched on.
    static constexpr platform::Rgba green{0.0f, 1.0f, 0.0f, 1.0f};

    /// Sets instance; shows the loading screen for 0.5 s.
    void awake() override;
    /// The starting values, then the analytics start event "level" + the stored level.
    void start() override;
    /// The development keys.
    void update() override;

    /// Shows "$" + the formatted stored money and restarts the counter's "ChangeInAmount"
    /// pulse from the normal size.
    void UpdateMoney();
    void tutorialShowHide(bool canShow);
    /// Shows the win panel one second later.
    void onWin();
    /// Moves moveUpObjects up and MoveDownObjects down by 500, over 0.5 s.
    void MoveUiOutOfTheWay();
    /// Activates the upgrades panel and slides it up from y = -1000 to where it stands.
    void showUI();
    /// Loads the first scene of the build.
    void nextLevel();
    /// Remembers the image of the switch being pressed, for hapticOrSoundButtonPressed.
    void getCurrentPressedButtonImage(platform::Image* image);
    /// Toggles the stored switch `playerPrefName` ("SOUND" or "VIBRATION"), colours the
    /// pressed image grey (now off) or green (now on), applies the sound switch and punches
    /// the image.
    void hapticOrSoundButtonPressed(const std::string& playerPrefName);

    platform::Ref<platform::Text> moneyCounter;
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::GameObject> tutorial;
    platform::Ref<platform::GameObject> winPanel;
    platform::Ref<platform::GameObject> upgradesPanel;
    platform::Ref<platform::GameObject> loadingScreen;
    platform::Ref<platform::Image> sound;
    platform::Ref<platform::Image> haptic;
    std::vector<platform::Ref<platform::Transform>> moveUpObjects;
    std::vector<platform::Ref<platform::Transform>> MoveDownObjects;

private:
    platform::Sequence delayedLoadingShow();
    platform::Sequence showWinSequence();

    platform::Ref<platform::Image> currentButtonImage;
};

} // namespace game
