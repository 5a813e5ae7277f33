#pragma once
// An engine over the shipped painting level (build index 0) with every game library, a store
// in a fresh data directory and back-ends that keep what reaches them. Frames are 1/60 s.

#include "support/EngineFixture.h"
#include "support/MemoryServices.h"
#include "support/TempDirectory.h"

#include "platform/core/GameObject.h"
#include "platform/store/PrefsStore.h"

#include <memory>
#include <string>

class PaintingFixture : public EngineFixture {
protected:
    EngineOptions options() const override;

    /// Opens the level; its first frame runs with the next step.
    void open() { engine().scenes().open(0); }
    void step() { engine().step(frame); }
    /// Runs frames until the starting loops are laid out and the conveyor moves, and the blade
    /// has had its first frame.
    void runUntilTheConveyorMoves();
    /// Where a screen-space UI element's centre is on the screen.
    static Vec2 screenPointOf(const GameObject& element);

    TempDirectory data_;
    std::shared_ptr<MemoryAnalytics> analytics_ = std::make_shared<MemoryAnalytics>();
    std::shared_ptr<MemorySocial> social_ = std::make_shared<MemorySocial>();
    std::shared_ptr<MemoryHaptics> haptics_ = std::make_shared<MemoryHaptics>();
};
