#pragma once
// The cutter of the painting level: every colour ball whose collider enters its trigger is cut
// free. Its length along its own X follows the blade-size upgrade through its slicer controller,
// whose sliced items include the trigger, so that a longer blade also cuts over a wider span.
// It lives on the object that carries the trigger collider.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progression/UpgradeBase.h"
#include "slicer/SlicerController.h"

namespace game {

class TheBlade : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The TheBlade of the loaded scene; set when its object first becomes active.
    static inline platform::Ref<TheBlade> instance;

    /// Sets instance and listens to purchases of the blade-size upgrade (slot 0).
    void awake() override;
    /// Takes the blade-size upgrade.
    void start() override;
    /// Writes the length into the controller's Size.x and asks it for a refresh; the slicer's
    /// change detection skips the work while the length stays.
    void update() override;
    /// Cuts a colour ball free; any other collider is ignored.
    void onTriggerEnter(platform::Collider& other) override;

    /// Shows a copy of vfx for 2 s and pops rootObject's scale.
    void OnSuccessfulUpgrading();
    /// Shrinks the blade away.
    void onPictureComplete();

    float sizeIncreasePerUpgrade = 0.1f;
    float minSize = 0.75f;
    platform::Ref<slicer::SlicerController> slicerController;
    platform::Ref<platform::GameObject> vfx;
    platform::Ref<platform::GameObject> rootObject;

    platform::Ref<UpgradeBase> bladeSizeBase;
    float bladeCurrentSize = 0.0f;
};

} // namespace game
