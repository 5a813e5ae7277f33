/*
 * Extends the base fixture's options with the game's component kinds, the fixture's own data
 * directory and its recording services, then opens the level and runs one frame.
 */
#include "progression/LevelFixture.h"

#include "feedback/FeedbackKinds.h"
#include "progression/ProgressionKinds.h"

#include <stdexcept>

EngineOptions LevelFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.assetsDir = GAME_TEST_FIXTURES "/progression";
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds};
    options.analytics = analytics_;
    options.social = social_;
    options.haptics = haptics_;
    return options;
}

void LevelFixture::openLevel() {
    engine().scenes().open(0);
    step();
}
