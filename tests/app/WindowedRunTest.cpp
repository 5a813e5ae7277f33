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

#include "platform/store/PrefsStore.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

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
    /// The scripted player that --autoplay runs.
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

// Plays in the window as a process that goes to the background and is killed there would: for
// some frames no write reaches the disk (the store backs off), then the disk takes writes again,
// the last frame changes a value, and the window loses focus, is minimised or is closed.
class LeavingPlayer : public ScriptedPlayer {
public:
    LeavingPlayer(Engine& engine, Uint8 windowEvent) : engine_(engine), event_(windowEvent) {}

    void beforeFrame() override {
        ++frame_;
        PrefsStore& prefs = engine_.prefs();
        prefs.set("WATCHED", frame_);
        if (frame_ == 5) {
            rlimit none{0, RLIM_INFINITY};
            ::getrlimit(RLIMIT_FSIZE, &none);
            none.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &none);
        }
        if (frame_ == lastFrame) {
            rlimit room{RLIM_INFINITY, RLIM_INFINITY};
            ::getrlimit(RLIMIT_FSIZE, &room);
            room.rlim_cur = room.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &room);
            leave();
        }
    }
    std::string progressLine() override { return {}; }
    bool finished() const override { return false; }
    std::string summary() const override { return {}; }

    /// Failed tries at frames 5, 7, 10, 15 and 24 leave a wait of 16 frames, 10 of them after this.
    static constexpr int lastFrame = 30;

private:
    void leave() {
        SDL_Event event{};
        if (event_ == 0) {
            event.type = SDL_QUIT;
        } else {
            event.type = SDL_WINDOWEVENT;
            event.window.event = event_;
            // In the background the system may end the process at any time, without a word.
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                ::kill(::getpid(), SIGKILL);
            }).detach();
        }
        SDL_PushEvent(&event);
    }

    Engine& engine_;
    Uint8 event_;
    int frame_ = 0;
};

// Whatever the back-off, leaving the window writes what the frames changed: losing focus or
// being minimised writes it at once (the process may be killed in the background), and closing
// the window writes it before the run ends. Only a disk that refuses writes keeps it from the file.
TEST_P(WindowedGame, LeavingTheWindowWritesWhatTheLastFrameChangedWhateverTheBackOff) {
    const struct {
        const char* name;
        Uint8 event;
    } cases[] = {{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
                 {"minimised", SDL_WINDOWEVENT_MINIMIZED},
                 {"closed", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data_.path() / "data");
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            int code = run(
                {"--autoplay", "--fixed-step", "--window", "120x80"}, "Painting game",
                [&c](Engine& engine) { return std::make_unique<LeavingPlayer>(engine, c.event); });
            ::_exit(code == 1 && noDisplay() ? 77 : code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no display";
        if (c.event == 0)
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        else
            ASSERT_TRUE(WIFSIGNALED(status)) << "killed in the background";
        EngineOptions options;
        options.assetsDir = GAME_TEST_ASSETS;
        options.dataDir = data_.path() / "data";
        options.echoLog = false;
        Engine engine(options);
        EXPECT_EQ(engine.prefs().get("WATCHED"), LeavingPlayer::lastFrame);
    }
}

std::string contextName(const ::testing::TestParamInfo<bool>& context) {
    return context.param ? "gles30" : "gl33";
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowedGame, ::testing::Bool(), contextName);

} // namespace
