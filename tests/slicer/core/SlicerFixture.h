#pragma once
// A headless engine for slicer tests, with a root object and a child below it, optionally
// with a slicer settings file. The settings are reloaded on entry and put back to the defaults
// on exit, so tests do not see each other's switches.

#include "platform/engine/Engine.h"
#include "slicer/core/SlicerConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

using namespace platform;
using namespace slicer;

class SlicerFixture : public ::testing::Test {
protected:
    explicit SlicerFixture(std::optional<std::string> settings = std::nullopt,
                           bool playing = true) {
        assetsDir_ = std::filesystem::temp_directory_path() /
                     ("slicer-test-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assetsDir_ / "resources");
        if (settings)
            writeSettings(*settings);
        EngineOptions options;
        options.echoLog = false;
        options.playing = playing;
        options.assetsDir = assetsDir_;
        engine_ = std::make_unique<Engine>(options);
        root = &engine_->createObject("Root")->transform();
        child = &engine_->createObject("Child", root)->transform();
        SlicerConfiguration::LoadConfiguration();
    }
    ~SlicerFixture() override {
        engine_.reset();
        SlicerConfiguration::LoadConfiguration();
        std::filesystem::remove_all(assetsDir_);
    }

    void writeSettings(const std::string& text) {
        std::ofstream(assetsDir_ / "resources" / "SlicerConfiguration.json") << text;
    }
    void removeSettings() {
        std::filesystem::remove(assetsDir_ / "resources" / "SlicerConfiguration.json");
    }
    Engine& engine() { return *engine_; }

    Transform* root = nullptr;
    Transform* child = nullptr;

private:
    std::filesystem::path assetsDir_;
    std::unique_ptr<Engine> engine_;
};
