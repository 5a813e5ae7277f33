#pragma once
// A headless engine for slicer tests, with a root object and a child below it, optionally
// with a slicer settings file. The settings are reloaded on entry and put back to the defaults
// on exit, so tests do not see each other's switches.

#include "platform/engine/Engine.h"
#include "slicer/core/SlicerConfiguration.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using namespace platform;
using namespace slicer;

class SlicerFixture : public ::testing::Test {
protected:
    explicit SlicerFixture(std::optional<std::string> settings = std::nullopt,
                           bool playing = true) {
        if (settings)
            writeSettings(*settings);
        EngineOptions options;
        options.echoLog = false;
        options.playing = playing;
        options.assetsDir = assets_.path();
        engine_ = std::make_unique<Engine>(options);
        root = &engine_->world().createObject("Root")->transform();
        child = &engine_->world().createObject("Child", root)->transform();
        SlicerConfiguration::LoadConfiguration();
    }
    ~SlicerFixture() override {
        engine_.reset();
        SlicerConfiguration::LoadConfiguration();
    }

    void writeSettings(const std::string& text) {
        assets_.write("resources/SlicerConfiguration.json", text);
    }
    void removeSettings() {
        std::filesystem::remove(assets_.path() / "resources" / "SlicerConfiguration.json");
    }
    Engine& engine() { return *engine_; }

    Transform* root = nullptr;
    Transform* child = nullptr;

private:
    TempDirectory assets_;
    std::unique_ptr<Engine> engine_;
};
