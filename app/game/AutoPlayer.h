#pragma once
// The game's scripted player (--autoplay): now and then it presses an upgrade button it can
// afford, on the painting level taps the scene to speed it up, and once the win panel shows it
// presses the panel's button, all as taps on the input model, the way a finger plays. It reports
// the progress once per second of game time: on the painting level the picture's fill, the balls
// landed, the money and the level, finishing when the level after the won one has loaded; on the
// marble track the money and the upgrade levels, finishing after a minute of the track.

#include "ScriptedPlayer.h"

#include "gameplay/marble/MarbleLoop.h"
#include "gameplay/painting/PictureManager.h"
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
    /// Notes when the marble track opened, and finishes a minute later.
    void watchTheTrack();
    std::string trackLine() const;
    std::string trackSummary() const;
    /// The stored level of `upgrade`.
    int levelOf(const game::UpgradeBase& upgrade) const;

    platform::Engine& engine_;
    /// Game time spent on the marble track before the play ends.
    static constexpr double trackSeconds = 60.0;

    int framesUntilAction_ = 60;
    double nextReport_ = 1.0;
    int taps_ = 0;
    int purchases_ = 0;
    int wonLevel_ = 0;
    float landedOnWonPicture_ = 0.0f;
    double wonAt_ = 0.0;
    platform::Ref<game::PictureManager> wonScene_;
    platform::Ref<game::MarbleLoop> track_;
    double trackOpenedAt_ = 0.0;
    bool finished_ = false;
};
