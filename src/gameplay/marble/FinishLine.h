#pragma once
// The marble track's finish line: a marble that runs into it is paid for (the income upgrade's
// level as money, shown by a pop-up copied from a template), handed to the MarbleLoop to go
// back up, and the line plays its "Feedback" tweens and a light haptic.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progression/UpgradeBase.h"

namespace game {

class FinishLine : public platform::Component {
public:
    DECLARE_COMPONENT()

    void onCollisionEnter(const platform::Collision& collision) override;

    /// Template of the income pop-up: its child 0 carries the Text, its world Z is the
    /// pop-up's Z. The copy removes itself (authored tweens).
    platform::Ref<platform::GameObject> popUpText;
    platform::Ref<UpgradeBase> incomeUpgradeBase;

private:
    void showPopUp(platform::Vec3 marblePosition, int income);
};

} // namespace game
