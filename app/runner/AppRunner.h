#pragma once
// The start-up path that every executable and the tests share: reads the command line, makes
// the engine with the libraries the executable links, and runs it. Exit codes: 0 success, 2
// refused input or bad usage (a command-line error prints the usage), 1 a failure at run time.

#include "HeadlessRunner.h"
#include "ScriptedPlayer.h"

#include "platform/engine/Engine.h"

#include <filesystem>
#include <string>
#include <vector>

struct AppSetup {
    /// The first line of --help.
    std::string description;
    /// The title of the executable's window.
    std::string windowTitle;
    /// The libraries above the engine layer whose kinds the executable's scenes name.
    std::vector<platform::Registration> registrations;
    /// The assets folder when --assets is not given and localAssets has no build list.
    std::filesystem::path defaultAssets;
    /// The player that --autoplay runs; without one the option is not offered.
    ScriptedPlayerFactory autoplay;
    /// The assets folder, from the working directory, taken when it holds a build list.
    std::filesystem::path localAssets = "assets";
    /// The font when the assets folder has none; empty: the one in defaultAssets.
    std::filesystem::path defaultFont;
    /// What a headless run prints about its scene before its summary; empty: nothing.
    HeadlessReport headlessReport;
};

/// Runs the executable on `argv` and returns its exit code.
int runApp(int argc, const char* const* argv, const AppSetup& setup);
