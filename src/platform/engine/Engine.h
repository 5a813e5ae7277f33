#pragma once
// The engine: the composition root of the engine layer. It owns the world (objects, time, the
// log, sequences), the services (assets, physics, input, audio, tweens, the store, the SDK
// layers) and the scenes of the build, and runs one frame per step(dt) in a fixed order (see
// step). The host program makes it and steps it; game code reaches each service on its own
// (World::current(), Scenes::current(), PrefsStore::current(), ...), never the engine. The
// newest engine is Engine::current(), and the services it makes are the current ones.

#include "platform/audio/Audio.h"
#include "platform/core/Current.h"
#include "platform/core/KindRegistry.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/input/Input.h"
#include "platform/scene/Assets.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/store/DataDirectory.h"
#include "platform/tween/TweenManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Physics;
class PrefsStore;

/// Registers a library's component kinds and asset loaders (registerSlicerKinds, ...).
using Registration = void (*)(KindRegistry& kinds, Assets& assets);

struct EngineOptions {
    /// The folder holding build.json, scenes/ and resources/.
    std::filesystem::path assetsDir = "assets";
    /// Where persistent files go; empty picks the user's data directory.
    std::filesystem::path dataDir;
    /// False while a scene is edited in an authoring tool rather than played.
    bool playing = true;
    /// Echo log messages to stderr.
    bool echoLog = true;
    uint32_t seed = 5489u;
    /// Fixed steps run at most this many times per frame; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 8;
    /// The libraries above the engine layer whose kinds scenes may name, registered in order
    /// after the engine layer's own.
    std::vector<Registration> registrations;
    /// Service back-ends, shared so that a test or tool can keep observing its own; empty ones
    /// get the defaults: analytics as JSON lines in the data
    /// directory, social sign-in logged, haptics on an SDL device when there is one.
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<SocialSdk> social;
    std::shared_ptr<Haptics> haptics;
};

class Engine : public Current<Engine> {
public:
    static constexpr const char* serviceName = "Engine";

    explicit Engine(EngineOptions options = {});
    ~Engine();

    /// Runs one frame of `dt` unscaled seconds: the input queued since the last frame,
    /// first-frame hooks, fixed steps, per-frame hooks, timed sequences, tweens, the drawing,
    /// then the end of the frame (end-of-frame waits, deferred destruction, a requested scene
    /// load, the store's commit). A scene loaded at the end of a frame is thus first drawn after
    /// its first-frame hooks. Throws SceneError when a requested scene cannot be loaded; the
    /// current scene then stays as it was.
    void step(float dt);
    /// What step() calls to draw the frame, set by a runner with a window for as long as it
    /// runs; without one (headless) frames are not drawn.
    void setDraw(std::function<void()> draw) { draw_ = std::move(draw); }

    World& world() { return *world_; }
    Scenes& scenes() { return *scenes_; }
    Log& log() { return log_; }
    Assets& assets() { return assets_; }
    KindRegistry& kinds() { return kinds_; }
    TweenManager& tweens() { return tweens_; }
    Physics& physics() { return *physics_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    const EngineOptions& options() const { return options_; }
    const DataDirectory& dataDirectory() const { return dataDirectory_; }
    /// The persistent store, committed at the end of every frame and on destruction.
    PrefsStore& prefs() { return *prefs_; }
    Analytics& analytics() { return *options_.analytics; }
    SocialSdk& social() { return *options_.social; }
    Haptics& haptics() { return *options_.haptics; }
    bool isPlaying() const { return options_.playing; }

private:
    void runFixedSteps();

    EngineOptions options_;
    Log log_;
    KindRegistry kinds_;
    Assets assets_;
    TweenManager tweens_;
    std::unique_ptr<Physics> physics_;
    Input input_;
    Audio audio_;
    DataDirectory dataDirectory_;
    std::unique_ptr<PrefsStore> prefs_;
    // Destroyed first (in ~Engine), while the services its objects use still exist.
    std::unique_ptr<World> world_;
    std::unique_ptr<Scenes> scenes_;
    double fixedAccumulator_ = 0.0;
    std::function<void()> draw_;
};

} // namespace platform
