/*
 * Builds the options of an engine with four sets of registered kinds and the fixture's own data
 * directory and back-ends, and steps it until the conveyor runs.
 */
#include "gameplay/PaintingFixture.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "gameplay/painting/SpawnSystem.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

#include <stdexcept>

EngineOptions PaintingFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                             slicer::registerSlicerKinds, game::registerGameplayKinds};
    options.analytics = analytics_;
    options.social = social_;
    options.haptics = haptics_;
    return options;
}

void PaintingFixture::runUntilTheConveyorMoves() {
    // 600 frames are 10 s, so a conveyor that stays still ends in an exception instead of an
    // endless loop.
    for (int i = 0; i < 600 && !game::SpawnSystem::instance->canMove; ++i)
        step();
    if (!game::SpawnSystem::instance->canMove)
        throw std::runtime_error("the conveyor never started");
    step(); // the blade's first frame
}

Vec2 PaintingFixture::screenPointOf(const GameObject& element) {
    return Vec2(element.transform().position());
}
