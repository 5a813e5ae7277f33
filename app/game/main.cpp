// The game executable. For now it runs headless only: --headless --frames N.

#include "HeadlessRunner.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    CLI::App app{"The painting game"};
    bool headless = false;
    HeadlessOptions options;
    std::string assets;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", options.frames, "Frames of 1/60 s to run headless")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--scene", options.scene, "Scene to start: a name or a build index");
    app.add_option("--assets", assets, "Assets folder (holding build.json)");
    app.add_option("--data-dir", dataDir, "Folder for saved progress");
    CLI11_PARSE(app, argc, argv);

    if (!headless) {
        std::fprintf(stderr, "error: this build has no window yet; run with --headless\n");
        return 1;
    }
    if (assets.empty())
        assets = std::filesystem::exists("assets/build.json") ? "assets" : GAME_DEFAULT_ASSETS;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    return HeadlessRunner::run(options);
}
