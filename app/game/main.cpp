// The game executable: in a window, or headless with --headless.

#include "AppRunner.h"

int main(int argc, char** argv) {
    AppSetup setup;
    setup.description = "The painting game";
    setup.defaultAssets = GAME_DEFAULT_ASSETS;
    return runApp(argc, argv, setup);
}
