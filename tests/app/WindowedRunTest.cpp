// The game in a window, on OpenGL 3.3 core and on OpenGL ES 3.0: a run of some frames writes a
// screenshot of the first scene of the build, and closing the window ends the run cleanly.
// Skipped without a display.

#include "AppRunner.h"
#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

#include "support/Screenshot.h"
#include "support/TempDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class WindowedGame : public ::testing::TestWithParam<bool> {
protected:
    // Runs the game (the libraries it registers, the repository's assets) with `extra`
    // arguments, the window `title` and the scripted player `player`.
    int run(std::vector<std::string> extra, const std::string& title = "",
            ScriptedPlayerFactory player = {}) {
        std::vector<std::string> args = {"game",       "--mute",
                                         "--assets",   GAME_TEST_ASSETS,
                                         "--data-dir", (data_.path() / "data").string()};
        if (GetParam())
            args.push_back("--gles");
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        testing::internal::CaptureStderr();
        AppSetup setup;
        setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                               slicer::registerSlicerKinds, game::registerGameplayKinds};
        setup.windowTitle = title;
        setup.autoplay = std::move(player);
        int code = runApp(static_cast<int>(argv.size()), argv.data(), setup);
        error_ = testing::internal::GetCapturedStderr();
        return code;
    }
    bool noDisplay() const { return error_.find("cannot open") != std::string::npos; }

    TempDirectory data_;
    std::string error_;
};

// Shares of the picture's pixels by colour, largest first.
std::vector<double> colourShares(const Screenshot& shot) {
    std::map<uint32_t, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const unsigned char* p = shot.pixel(x, y);
            ++counts[(uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]];
        }
    }
    std::vector<double> shares;
    for (const auto& [colour, n] : counts)
        shares.push_back(static_cast<double>(n) / (shot.width() * shot.height()));
    std::sort(shares.rbegin(), shares.rend());
    return shares;
}

TEST_P(WindowedGame, AScreenshotAfterSomeFramesShowsTheFirstScene) {
    std::string shot = (data_.path() / "shot.png").string();
    int code = run({"--frames", "120", "--screenshot", shot, "--fixed-step"});
    if (code == 1 && noDisplay())
        GTEST_SKIP() << error_;
    ASSERT_EQ(code, 0) << error_;
    Screenshot picture(shot);
    ASSERT_TRUE(picture.loaded()) << "a PNG was written";
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    std::vector<double> shares = colourShares(picture);
    ASSERT_GE(shares.size(), 3u);
    EXPECT_LT(shares[0], 0.6) << "not one colour: backdrop, conveyor, picture, HUD";
    EXPECT_GT(shares[2], 0.01);
}

TEST_P(WindowedGame, ClosingTheWindowEndsTheRunWithItsLastFrame) {
    // The quit waits in the queue until the loop reads it, after the window opened.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::string shot = (data_.path() / "quit.png").string();
    int code = run({"--screenshot", shot, "--window", "120x80"});
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    if (code == 1 && noDisplay())
        GTEST_SKIP() << error_;
    ASSERT_EQ(code, 0) << error_;
    Screenshot picture(shot);
    ASSERT_TRUE(picture.loaded()) << "a PNG was written";
    EXPECT_EQ(picture.width(), 120);
    EXPECT_EQ(picture.height(), 80);
}

// Keeps the title of the window it plays in.
class TitleReader : public ScriptedPlayer {
public:
    explicit TitleReader(std::string& title) : title_(title) {}

    void beforeFrame() override {
        if (SDL_Window* window = SDL_GL_GetCurrentWindow())
            title_ = SDL_GetWindowTitle(window);
    }
    std::string progressLine() override { return {}; }
    bool finished() const override { return false; }
    std::string summary() const override { return {}; }

private:
    std::string& title_;
};

TEST_P(WindowedGame, TheWindowCarriesTheExecutablesOwnTitle) {
    for (const char* title : {"Painting game", "Mesh slicer demo"}) {
        std::string shown;
        int code = run({"--frames", "2", "--autoplay"}, title, [&shown](platform::Engine&) {
            return std::make_unique<TitleReader>(shown);
        });
        if (code == 1 && noDisplay())
            GTEST_SKIP() << error_;
        ASSERT_EQ(code, 0) << error_;
        EXPECT_EQ(shown, title);
    }
}

std::string contextName(const ::testing::TestParamInfo<bool>& context) {
    return context.param ? "gles30" : "gl33";
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowedGame, ::testing::Bool(), contextName);

} // namespace
