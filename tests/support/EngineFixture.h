#pragma once
// A test fixture that owns a quiet engine (assets from the repository) and advances it in
// fixed frames of 1/60 s.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace platform;

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    void SetUp() override { engine_ = std::make_unique<Engine>(options()); }
    void TearDown() override { engine_.reset(); }

    virtual EngineOptions options() const {
        EngineOptions options;
        options.assetsDir = GAME_TEST_ASSETS;
        options.echoLog = false;
        return options;
    }

    Engine& engine() { return *engine_; }
    /// Runs whole frames of 1/60 s until `seconds` of unscaled time have passed.
    void simulate(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i)
            engine_->step(frame);
    }
    void restartEngine() {
        engine_.reset();
        engine_ = std::make_unique<Engine>(options());
    }

    std::unique_ptr<Engine> engine_;
};
