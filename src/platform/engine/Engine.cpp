#include "platform/engine/Engine.h"

#include "platform/core/ChangeBatch.h"
#include "platform/engine/MassRelease.h"
#include "platform/engine/PlatformKinds.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/sdk/JsonLinesAnalytics.h"
#include "platform/sdk/LoggedSocialSdk.h"
#include "platform/sdk/SdlHaptics.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>

namespace platform {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), assets_(options_.assetsDir),
      physics_(std::make_unique<Physics>()), dataDirectory_(options_.dataDir),
      prefs_(std::make_unique<PrefsStore>(dataDirectory_, log_)),
      world_(std::make_unique<World>(log_, options_.seed, options_.playing)),
      scenes_(std::make_unique<Scenes>(*world_, kinds_, assets_)) {
    Camera::setScreenSize(input_.screenSize());
    log_.setEcho(options_.echoLog);
    if (!options_.analytics)
        options_.analytics = std::make_shared<JsonLinesAnalytics>(dataDirectory_, log_);
    if (!options_.social)
        options_.social = std::make_shared<LoggedSocialSdk>(log_);
    if (!options_.haptics)
        options_.haptics = std::make_shared<SdlHaptics>();
    registerPlatformKinds(kinds_, assets_);
    for (Registration registration : options_.registrations)
        registration(kinds_, assets_);
}

Engine::~Engine() {
    // Hundreds of thousands of small blocks may go here, all at once.
    MassRelease release;
    // Every object goes, kept ones too, with its destruction hooks, while the services exist.
    {
        ChangeBatch batch;
        world_->destroyEverything();
        physics_->removeEveryBody();
    }
    scenes_.reset();
    world_.reset();
    // Destruction hooks may have written to the store: this is the commit on quit.
    prefs_->commit();
}

void Engine::step(float dt) {
    // The frame is one change batch: what it makes, moves between parents and destroys is
    // rebuilt once, when it ends, unless a step or a query needs the world as it is sooner.
    ChangeBatch frame;
    world_->beginFrame(dt);
    input_.beginFrame();
    Camera::setScreenSize(input_.screenSize());
    audio_.advance(dt);
    world_->runStarts();
    runFixedSteps();
    world_->runUpdates();
    world_->resumeFrameWaits();
    tweens_.advance(world_->time().deltaTime());
    if (draw_)
        draw_();
    world_->endFrame();
    scenes_->openRequested();
    prefs_->commit();
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += world_->time().deltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedStep && steps < options_.maxFixedStepsPerFrame) {
        world_->beginFixedStep();
        physics_->step();
        world_->endFixedStep();
        fixedAccumulator_ -= Time::fixedStep;
        ++steps;
    }
    if (steps == options_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(Time::fixedStep));
}

} // namespace platform
