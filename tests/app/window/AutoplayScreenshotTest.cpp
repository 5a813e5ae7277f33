// A minute of the game's autoplay in a window: the last frame shows the conveyor's coloured balls,
// the blade and a partly painted picture. Skipped when no window opens. A test program of its own,
// because a minute of drawing under a software renderer outlasts the other tests' time limit.

#include "AppRunner.h"
#include "AutoPlayer.h"
#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

#include "support/Screenshot.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

int spread(const unsigned char* p) {
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}

// A ball, the painted picture or the pipe: strongest and weakest channels far apart. Not the
// pale backdrop, the white board, the grey silhouette nor the blade.
bool vivid(const unsigned char* p) {
    return spread(p) > 110;
}

// The unpainted silhouette: a light neutral grey, darker than the white board.
bool silhouetteGrey(const unsigned char* p) {
    return spread(p) < 16 && p[0] > 150 && p[0] < 235;
}

// The blade's grips: a dark neutral grey.
bool darkGrey(const unsigned char* p) {
    return spread(p) < 40 && std::max({p[0], p[1], p[2]}) < 100;
}

// The last frame, with rows counted by their share of the height from the top.
class Shot {
public:
    explicit Shot(const std::string& path) : picture_(path) {}

    bool loaded() const { return picture_.loaded(); }
    int area() const { return picture_.width() * picture_.height(); }
    int row(double share) const { return static_cast<int>(share * picture_.height()); }

    int count(int y, const std::function<bool(const unsigned char*)>& test) const {
        int found = 0;
        for (int x = 0; x < picture_.width(); ++x)
            found += test(picture_.pixel(x, y)) ? 1 : 0;
        return found;
    }

    /// Pixels passing `test` in the rows from share `top` to share `bottom`, leaving out rows
    /// that are vivid almost all across (the pipe) when `skipPipe`.
    int count(double top, double bottom, const std::function<bool(const unsigned char*)>& test,
              bool skipPipe = false) const {
        int found = 0;
        for (int y = row(top); y < row(bottom); ++y) {
            if (skipPipe && count(y, vivid) * 4 >= picture_.width() * 3)
                continue;
            found += count(y, test);
        }
        return found;
    }

private:
    Screenshot picture_;
};

// Drawn with OpenGL 3.3 core only: one context is enough for a minute of play.
class AutoplayScreenshot : public ::testing::TestWithParam<bool> {};

TEST_P(AutoplayScreenshot, AMinuteOfAutoplayShowsBallsTheBladeAndAPartlyPaintedPicture) {
    TempDirectory data;
    std::string shotPath = (data.path() / "shot.png").string();
    std::string dataDir = (data.path() / "data").string();
    std::vector<const char*> argv = {"game",           "--mute",       "--assets",
                                     GAME_TEST_ASSETS, "--data-dir",   dataDir.c_str(),
                                     "--autoplay",     "--fixed-step", "--frames",
                                     "3600",           "--screenshot", shotPath.c_str()};
    AppSetup setup;
    setup.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                           slicer::registerSlicerKinds, game::registerGameplayKinds};
    setup.autoplay = [](platform::Engine& engine) {
        return std::make_unique<AutoPlayer>(engine);
    };
    testing::internal::CaptureStderr();
    int code = runApp(static_cast<int>(argv.size()), argv.data(), setup);
    std::string error = testing::internal::GetCapturedStderr();
    if (code == 1 && error.find("cannot open") != std::string::npos)
        GTEST_SKIP() << error;
    ASSERT_EQ(code, 0) << error;

    Shot shot(shotPath);
    ASSERT_TRUE(shot.loaded());
    // The picture stands on its board below the HUD's top row, with the progress bar and the
    // balls' landing spot under it; the blade and the conveyor follow below the board.
    EXPECT_GT(shot.count(0.1, 0.45, vivid), shot.area() / 400) << "part of the picture is painted";
    EXPECT_GT(shot.count(0.1, 0.45, silhouetteGrey), shot.area() / 50)
        << "part of it is still the grey silhouette";
    EXPECT_GT(shot.count(0.52, 0.62, darkGrey), shot.area() / 2000) << "the blade's grips";
    EXPECT_GT(shot.count(0.52, 0.8, vivid, true), shot.area() / 100)
        << "coloured balls ride the conveyor, around the pipe";
}

INSTANTIATE_TEST_SUITE_P(Contexts, AutoplayScreenshot, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return std::string("gl33"); });

} // namespace
