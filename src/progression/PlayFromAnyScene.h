#pragma once
// Sends a scene that was started without the interface (opened directly, not through the first
// scene) back to the first scene of the build.

#include "platform/core/Component.h"

namespace game {

class PlayFromAnyScene : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Loads build index 0 when no live UiManager exists.
    void onEnable() override;
};

} // namespace game
