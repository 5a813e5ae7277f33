#pragma once
// One loop of the conveyor: a copy of the loop template whose direct children are colour balls.
// On its first frame it tints its balls along the current picture's gradient; once it has
// travelled past offScreenPos it asks the spawner for a replacement and goes, with the balls
// still on it.

#include "platform/core/Component.h"
#include "platform/render/Gradient.h"

namespace game {

class TheLoop : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// applyGradient with the current picture's gradient.
    void start() override;
    /// The off-screen check.
    void update() override;

    /// Child i of n takes the colour of `g` at i / n, on its renderer and as its stored colour.
    void applyGradient(const platform::Gradient& g);

    /// World X below which the loop counts as off screen.
    float offScreenPos = -30.0f;
    bool killed = false;
};

} // namespace game
