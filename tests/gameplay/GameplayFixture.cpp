/*
 * Sets up an engine with the feedback, progression, slicer and gameplay kinds registered, and
 * opens a scene by name for the gameplay tests.
 */
#include "gameplay/GameplayFixture.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

EngineOptions GameplayFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.assetsDir = assets_;
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                             slicer::registerSlicerKinds, game::registerGameplayKinds};
    // Analytics and social are new on each call, while haptics_ is a member the tests can read.
    options.analytics = std::make_shared<MemoryAnalytics>();
    options.social = std::make_shared<MemorySocial>();
    options.haptics = haptics_;
    return options;
}

void GameplayFixture::open(const std::string& name) {
    engine().scenes().open(name);
    step();
}
