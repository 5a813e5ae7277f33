#pragma once
// An engine over the level scene of tests/fixtures/progression (progress store, upgrades and
// their buttons, HUD, audio and haptic managers, pictures), a store in a fresh data directory,
// and back-ends that keep what reaches them. Frames are 1/60 s.

#include "support/EngineFixture.h"
#include "support/MemoryServices.h"
#include "support/TempDirectory.h"

#include "platform/core/GameObject.h"
#include "platform/store/PrefsStore.h"

#include <memory>
#include <stdexcept>
#include <string>

class LevelFixture : public EngineFixture {
protected:
    EngineOptions options() const override;

    /// Opens the level scene (build index 0) and runs its first frame.
    void openLevel();
    void step() { engine().step(frame); }

    TempDirectory data_;
    std::shared_ptr<MemoryAnalytics> analytics_ = std::make_shared<MemoryAnalytics>();
    std::shared_ptr<MemorySocial> social_ = std::make_shared<MemorySocial>();
    std::shared_ptr<MemoryHaptics> haptics_ = std::make_shared<MemoryHaptics>();
};
