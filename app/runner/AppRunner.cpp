#include "AppRunner.h"

#include "HeadlessRunner.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <limits>

namespace {

// Refuses a folder argument that names something else or cannot be reached (a name too long,
// a loop of links, no access); `mayBeMissing` accepts one that does not exist yet.
CLI::Validator folderArgument(bool mayBeMissing) {
    auto check = [mayBeMissing](std::string& path) -> std::string {
        std::error_code error;
        std::filesystem::file_type type = std::filesystem::status(path, error).type();
        if (type == std::filesystem::file_type::not_found)
            return mayBeMissing ? "" : path + ": no such folder";
        if (error)
            return path + ": " + error.message();
        if (type != std::filesystem::file_type::directory)
            return path + ": not a folder";
        return "";
    };
    return CLI::Validator(check, "FOLDER");
}

} // namespace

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
    app.add_option("--assets", assets, "Assets folder (holding build.json)")
        ->check(folderArgument(false));
    app.add_option("--data-dir", dataDir, "Folder for saved progress")->check(folderArgument(true));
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
        std::fprintf(stderr, "error: --headless is required: this build has no window yet\n");
        return 2;
    }
    if (assets.empty()) {
        std::error_code error;
        assets = std::filesystem::exists("assets/build.json", error) ? "assets"
                                                                     : setup.defaultAssets.string();
    }
    options.assetsDir = assets;
    options.dataDir = dataDir;
    options.registrations = setup.registrations;
    return HeadlessRunner::run(options);
}
