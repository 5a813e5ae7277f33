#pragma once
// A marble of the marble track: on its first frame it may take a random colour (through its
// material property overrides) and a random material from its authored choices.

#include "feedback/MaterialPropertyBlockSetting.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace game {

class TheBall : public platform::Component {
public:
    DECLARE_COMPONENT()

    void start() override;

    /// Sets the property at position 0 of mProperties (the colour) to `color`.
    void setNewColor(platform::Rgba color);

    platform::Ref<MaterialPropertyBlockSetting> mProperties;
    std::vector<platform::Rgba> colors;
    platform::Ref<platform::MeshRenderer> _meshRenderer;
    std::vector<platform::Ref<platform::Material>> mats;
    bool canChangeColor = true;
    bool canChangeRandomMat = true;
};

} // namespace game
