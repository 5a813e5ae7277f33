#pragma once
// An engine over a temporary assets folder, so that tests can write their own build list,
// scenes and asset files.

#include "support/EngineFixture.h"
#include "support/Recorder.h"
#include "support/TempDirectory.h"

using namespace platform;

class SceneFixture : public EngineFixture {
protected:
    EngineOptions options() const override {
        EngineOptions options = EngineFixture::options();
        options.assetsDir = assets_.path();
        return options;
    }
    /// Writes the build list and scenes first, then starts the engine.
    void start(const std::vector<std::pair<std::string, std::string>>& scenes) {
        std::string build = R"({"scenes": [)";
        for (size_t i = 0; i < scenes.size(); ++i) {
            build += (i ? ", \"" : "\"") + scenes[i].first + "\"";
            assets_.write(scenes[i].first, scenes[i].second);
        }
        assets_.write("build.json", build + "]}");
        restartEngine();
        registerTestKinds(engine());
    }

    TempDirectory assets_;
};
