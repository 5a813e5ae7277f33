// The game executable: in a window, or headless with --headless.

#include "AppRunner.h"
#include "AutoPlayer.h"
#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

// Supplies what sets this executable apart and leaves the command line and the run to runApp. The
// player's factory is only stored here: it runs once a runner has an engine to pass, and only when
// --autoplay is given.
int main(int argc, char** argv) {
    AppSetup setup;
    setup.description = "The painting game";
    setup.windowTitle = "Painting game";
    setup.defaultAssets = GAME_DEFAULT_ASSETS;
    setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                           slicer::registerSlicerKinds, game::registerGameplayKinds};
    setup.autoplay = [](platform::Engine& engine) {
        return std::make_unique<AutoPlayer>(engine);
    };
    return runApp(argc, argv, setup);
}
