#include "AppRunner.h"

#include "HeadlessRunner.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <limits>

int runApp(int argc, const char* const* argv, const AppSetup& setup) {
    CLI::App app{setup.description,
                 argc > 0 ? std::filesystem::path(argv[0]).filename().string() : ""};
    bool headless = false;
    HeadlessOptions options;
    std::string assets;
    std::string dataDir;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", options.frames, "Frames of 1/60 s to run headless")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--scene", options.scene, "Scene to start: a name or a build index");
    app.add_option("--assets", assets, "Assets folder (holding build.json)");
    app.add_option("--data-dir", dataDir, "Folder for saved progress");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::string usage = CLI::Formatter().make_usage(&app, app.get_name());
        std::fprintf(stderr, "error: %s\n%sRun with --help for the options.\n", error.what(),
                     usage.c_str());
        return 2;
    }

    if (!headless) {
        std::fprintf(stderr, "error: this build has no window yet; run with --headless\n");
        return 1;
    }
    if (assets.empty())
        assets =
            std::filesystem::exists("assets/build.json") ? "assets" : setup.defaultAssets.string();
    options.assetsDir = assets;
    options.dataDir = dataDir;
    options.registrations = setup.registrations;
    return HeadlessRunner::run(options);
}
