/*
 * Sets up the engine options and asset files that the feedback tests share, then starts the engine
 * on the scenes a test passes in.
 */
#include "feedback/FeedbackFixture.h"

#include "feedback/FeedbackKinds.h"
#include "support/WavFile.h"

const std::string managersScene = R"({"objects": [
    {"id": "audio", "name": "Audio", "components": [{"type": "AudioSource"},
      {"type": "AudioManager", "fxSource": {"ref": "audio", "component": "AudioSource"},
       "coolDown": 0.05}]},
    {"name": "Haptics", "components": [{"type": "HapticManager", "coolDown": 0.1}]}
]})";

EngineOptions FeedbackFixture::options() const {
    EngineOptions options = SceneFixture::options();
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds};
    // The fixture keeps its own pointer to these haptics, so a test can read the counts.
    options.haptics = haptics_;
    return options;
}

void FeedbackFixture::open(const std::vector<std::pair<std::string, std::string>>& scenes) {
    // The files are written before the engine starts, so scenes can refer to them by path as they
    // load.
    assets_.write("sounds/pop.wav", wavFile(1, 8000, 8000));
    assets_.write("materials/shared.json", R"({"color": [1, 1, 1, 1]})");
    start(scenes);
    engine().scenes().open(0);
}
