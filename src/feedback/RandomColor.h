#pragma once
// Makes a colour of its own at random and swings its brightness over time, through position 0
// of the object's MaterialPropertyBlockSetting (which must describe a colour there).

#include "feedback/MaterialPropertyBlockSetting.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace game {

class RandomColor : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Draws baseColor (opaque), offset in [0, 1] and frequency in [0.3, 7].
    void awake() override;
    /// Sets baseColor × (sin(offset + time × frequency) + 1.5), alpha included.
    void update() override;

    platform::Rgba baseColor;
    float offset = 0.0f;
    float frequency = 0.0f;

private:
    platform::Ref<MaterialPropertyBlockSetting> propertyBlock;
};

} // namespace game
