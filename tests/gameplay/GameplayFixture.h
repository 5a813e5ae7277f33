#pragma once
// An engine with the game's libraries over a folder of level scenes (the small ones of
// tests/fixtures/gameplay unless a test picks another), a store in a fresh data directory and
// back-ends that keep what reaches them. Frames are 1/60 s.

#include "support/EngineFixture.h"
#include "support/MemoryServices.h"
#include "support/TempDirectory.h"

#include "platform/core/GameObject.h"
#include "platform/store/PrefsStore.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

class GameplayFixture : public EngineFixture {
protected:
    EngineOptions options() const override;

    /// Opens the scene `name` of the build and runs its first frame.
    void open(const std::string& name);
    void step() { engine().step(frame); }

    std::filesystem::path assets_ = GAME_TEST_FIXTURES "/gameplay";
    TempDirectory data_;
    std::shared_ptr<MemoryHaptics> haptics_ = std::make_shared<MemoryHaptics>();
};
