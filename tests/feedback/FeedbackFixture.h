#pragma once
// An engine with the feedback kinds over a temporary assets folder holding a one-second clip
// (sounds/pop.wav) and a material (materials/shared.json), a store in a fresh data directory,
// and haptics that count what is played. Frames are 1/60 s.

#include "support/MemoryServices.h"
#include "support/SceneFixture.h"

#include "platform/audio/AudioClip.h"

class FeedbackFixture : public SceneFixture {
protected:
    EngineOptions options() const override;
    /// Writes the asset files and `scenes` (name, JSON), starts the engine and opens the first
    /// scene.
    void open(const std::vector<std::pair<std::string, std::string>>& scenes);
    void step() { engine().step(frame); }
    AudioClip& pop() { return *engine().assets().load<AudioClip>("sounds/pop.wav"); }

    TempDirectory data_;
    std::shared_ptr<MemoryHaptics> haptics_ = std::make_shared<MemoryHaptics>();
};

/// A scene with an AudioManager (on "Audio", cool-down 0.05 s) and a HapticManager (on
/// "Haptics", cool-down 0.1 s).
extern const std::string managersScene;
