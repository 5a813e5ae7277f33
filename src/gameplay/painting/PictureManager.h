#pragma once
// The score of the painting level: the picture revealed by a filled image whose fill follows
// balls landed / balls to win, the money each landing pays, the fill indicator that tells a
// flying ball where to go, and the completion once the shown fill reaches 0.99 (conveyor and
// blade stopped, the store advanced, the picture spun away, confetti and the win flow).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "progression/UpgradeBase.h"

#include <vector>

namespace game {

class PictureManager : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The PictureManager of the loaded scene; set on creation.
    static inline platform::Ref<PictureManager> instance;

    /// Sets instance.
    void awake() override;
    /// Caps the frame rate at 60, shows the current picture and restores the stored count.
    void start() override;
    /// Eases the fill towards the ratio, saves the count, completes at a shown fill of 0.99.
    void update() override;

    /// One more ball on the picture; pays the income upgrade's level.
    void ballLanded();
    /// Moves the indicator to the spot of the shown fill and returns its world position.
    platform::Vec3 returntheSpotToPaint();

    std::vector<platform::Ref<platform::Image>> allImagesToSwap;
    /// The filled picture; its parent carries the "Scale" tweens.
    platform::Ref<platform::Image> picSlider;
    platform::Ref<platform::Image> indicator;
    platform::Ref<platform::Slider> sliderUi;
    platform::Ref<platform::GameObject> pictureHolder;
    /// Its direct children are the inactive confetti effects.
    platform::Ref<platform::GameObject> confettiHolder;

    platform::Ref<UpgradeBase> incomeUpgradeBase;
    float currentBallsFallen = 0.0f;
    float ballToWin = 0.0f;
    bool hasCompleted = false;

private:
    void completion();
    void spinAway();
    void afterSpin();
    platform::Sequence PlayConfettiSequence();
};

} // namespace game
