#pragma once
// The game's scripted player (--autoplay): now and then it taps the scene to speed the level up,
// presses an upgrade button it can afford, and once the win panel shows it presses the panel's
// button, all as taps on the input model, the way a finger plays. It reports the picture's fill,
// the balls landed, the money and the level once per second of game time, and is finished when
// the level after the won one has loaded.

#include "ScriptedPlayer.h"

#include "gameplay/PictureManager.h"
#include "platform/core/Ref.h"

#include <string>

class AutoPlayer : public ScriptedPlayer {
public:
    explicit AutoPlayer(platform::Engine& engine) : engine_(engine) {}

    void beforeFrame() override;
    std::string progressLine() override;
    bool finished() const override { return finished_; }
    std::string summary() const override;

private:
    /// Picks this turn's tap: the win panel's button, an affordable upgrade, or the scene.
    void act();
    /// The first active upgrade button whose price the money covers, or nullptr.
    const platform::GameObject* affordableUpgrade() const;
    void tapElement(const platform::GameObject& element);
    void watchForTheNextLevel();

    platform::Engine& engine_;
    int framesUntilAction_ = 60;
    double nextReport_ = 1.0;
    int taps_ = 0;
    int purchases_ = 0;
    int wonLevel_ = 0;
    float landedOnWonPicture_ = 0.0f;
    double wonAt_ = 0.0;
    platform::Ref<game::PictureManager> wonScene_;
    bool finished_ = false;
};
