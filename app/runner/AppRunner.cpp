/*
 * Turns a command line into one run of the engine. runCommandLine declares and parses the options,
 * settles the assets folder, fills the options of the headless or the windowed runner, and starts
 * that runner inside exitCodeOf, so that failures come back as exit codes. Values are checked
 * while parsing, which lets the later steps use them without checking again. Options that only
 * make sense with a window exclude --headless. runApp wraps this and, in a browser, also ends a
 * page whose frames never started.
 */
#include "AppRunner.h"

#include "ExitCode.h"
#include "HeadlessRunner.h"
#ifdef __EMSCRIPTEN__
#include "WebRunner.h"
#else
#include "WindowedRunner.h"
#endif

#include "platform/core/NumberLocale.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Refuses a folder argument that names something else or cannot be reached (a name too long,
// a loop of links, no access); `mayBeMissing` accepts one that does not exist yet.
CLI::Validator folderArgument(bool mayBeMissing) {
    // CLI11 takes an empty string as acceptance and any other as the error message.
    auto check = [mayBeMissing](std::string& path) -> std::string {
        std::error_code error;
        std::filesystem::file_type type = std::filesystem::status(path, error).type();
        // Tested before the error code, because status can set one for a missing path too, and a
        // data folder yet to be made would then be refused.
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

// "540x960": both at least 1.
std::optional<std::pair<int, int>> windowSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char separator = 0;
    char rest = 0;
    // Exactly three conversions must succeed: "540x960" gives 3, "540x" gives 2, and "540x960p"
    // gives 4 because the last %c catches the trailing character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
        separator != 'x' || width < 1 || height < 1)
        return std::nullopt;
    return std::pair(width, height);
}

// The font ships with the game's assets; a run on other assets still finds the game's own.
std::filesystem::path fontFile(const std::filesystem::path& assets, const AppSetup& setup) {
    const std::filesystem::path font = "fonts/DejaVuSans.ttf";
    // With an error code, a folder that cannot be read counts as having no font instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::exists(assets / font, error))
        return assets / font;
    return setup.defaultFont.empty() ? setup.defaultAssets / font : setup.defaultFont;
}

int runCommandLine(int argc, const char* const* argv, const AppSetup& setup) {
    // The user's decimal separator on screen; parsing stays in the classic locale.
    platform::NumberLocale::set(platform::NumberLocale::fromEnvironment());
    CLI::App app{setup.description,
                 argc > 0 ? std::filesystem::path(argv[0]).filename().string() : ""};
    bool headless = false;
    // -1 marks the option as not given. The range check below refuses negative numbers, so the
    // user cannot type it.
    int frames = -1;
    std::string scene;
    std::string assets;
    std::string dataDir;
    WindowedOptions windowed;
    std::string window;
    bool autoplay = false;
    // The same default as in RunOptions, whose seed is overwritten with this one for every run.
    uint32_t seed = 5489u;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames,
                   "Frames to run, then quit (headless: of 1/60 s, 600 when not given; in a "
                   "window: until it is closed when not given)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--scene", scene, "Scene to start: a name or a build index");
    app.add_option("--window", window, "Window size in screen coordinates, WxH (540x960)")
        ->check([](const std::string& size) {
            return windowSize(size) ? std::string() : "expected WIDTHxHEIGHT, as 540x960";
        })
        ->excludes("--headless");
    app.add_flag("--fixed-step", windowed.fixedStep,
                 "Advance every frame by exactly 1/60 s, as headless runs do")
        ->excludes("--headless");
    app.add_flag("--gles", windowed.gles, "Draw with OpenGL ES 3.0, as phones do")
        ->excludes("--headless");
    app.add_flag("--mute", windowed.mute, "Leave the audio device closed")->excludes("--headless");
    app.add_option("--screenshot", windowed.screenshot,
                   "Write a PNG of the last frame drawn (after --frames, or at quit)")
        ->excludes("--headless");
    app.add_option("--assets", assets, "Assets folder (holding build.json)")
        ->check(folderArgument(false));
    app.add_option("--data-dir", dataDir, "Folder for saved progress")->check(folderArgument(true));
    app.add_option("--seed", seed,
                   "Seed of the engine's random numbers (runs with the same seed "
                   "and --fixed-step or --headless repeat exactly)");
    if (setup.autoplay)
        app.add_flag("--autoplay", autoplay,
                     "A scripted player taps the scene and buys upgrades until the level is won "
                     "(headless without --frames: until the next level has loaded)");
    try {
        // CallForHelp is itself a ParseError in CLI11, so its handler has to come first; otherwise
        // --help would be reported as an error.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        // Only the usage line is printed, to keep the error message in sight above it.
        std::string usage = CLI::Formatter().make_usage(&app, app.get_name());
        std::fprintf(stderr, "error: %s\n%sRun with --help for the options.\n", error.what(),
                     usage.c_str());
        // Replaces CLI11's own error codes with the single code for bad usage.
        return 2;
    }

    // An assets folder named on the command line wins, then the local one if it holds build.json,
    // then the default.
    if (assets.empty()) {
        std::error_code error;
        assets = std::filesystem::exists(setup.localAssets / "build.json", error)
                     ? setup.localAssets.string()
                     : setup.defaultAssets.string();
    }
    // Fills the part that both kinds of options inherit from RunOptions. It reads the variables by
    // reference, so it must be called after the assets folder is settled. The player stays empty
    // without --autoplay, and the runners take that as a run without one.
    auto common = [&](RunOptions& run) {
        run.scene = scene;
        run.assetsDir = assets;
        run.dataDir = dataDir;
        run.registrations = setup.registrations;
        run.seed = seed;
        if (autoplay)
            run.player = setup.autoplay;
    };
    if (headless) {
        // --frames 100 runs 100 frames, and neither option leaves the 600 set in HeadlessOptions.
        // --autoplay alone passes on -1, which the runner takes as no bound.
        HeadlessOptions options;
        common(options);
        options.report = setup.headlessReport;
        // An autoplay run without --frames lasts until the player has finished.
        if (frames >= 0 || autoplay)
            options.frames = frames;
        return exitCodeOf([&] { return HeadlessRunner::run(options); });
    }
    // The option's check has already accepted this text, so windowSize returns a value here.
    // Without --window the size stays 540x960.
    if (!window.empty())
        std::tie(windowed.width, windowed.height) = *windowSize(window);
    common(windowed);
    windowed.frames = frames;
    windowed.title = setup.windowTitle;
    windowed.fontFile = fontFile(assets, setup);
#ifdef __EMSCRIPTEN__
    // Returns 0 as soon as the browser's main loop is set up, with the frames still to come.
    return exitCodeOf([&] { return WebRunner::run(windowed); });
#else
    return exitCodeOf([&] { return WindowedRunner::run(windowed); });
#endif
}

} // namespace

int runApp(int argc, const char* const* argv, const AppSetup& setup) {
    // In a browser, a run that did start ends its page itself after its last frame, so only the
    // others are ended here.
    int code = runCommandLine(argc, argv, setup);
#ifdef __EMSCRIPTEN__
    // A page whose game never started its frames (refused options, --help, a headless run)
    // ends here.
    if (!WebRunner::started())
        WebRunner::endPage(code);
#endif
    return code;
}
