#pragma once
// The picture-compare level: a row of pieces hangs still while the opening text shows; after a
// delay they fall, the text shrinks away a little later, and the first piece at or below a set
// height opens the win panel with that piece's picture. Touches neither the store nor money.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

#include <vector>

namespace game {

class PicCompareLevelManager : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Hangs the pieces (gravity off) and starts the drop and the text's hiding.
    void awake() override;
    /// The first piece, in the order of rbs, at or below winYPosition decides, once.
    void update() override;

    std::vector<platform::Ref<platform::RigidBody>> rbs;
    platform::Ref<platform::GameObject> startingText;
    float delayBeforeDrop = 1.0f;
    float delayToHideStartingText = 4.0f;
    platform::Ref<platform::GameObject> winPanel;
    platform::Ref<platform::Image> winPicImage;
    /// Picture i belongs to piece i.
    std::vector<platform::Ref<platform::Sprite>> sprites;
    float winYPosition = 150.0f;
    bool hasWon = false;

private:
    platform::Sequence delayedBallFall();
    platform::Sequence delayedHideStartingText();
    void setGravity(bool on);
    void win(size_t piece);
};

} // namespace game
