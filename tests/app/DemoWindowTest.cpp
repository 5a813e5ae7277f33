// The slicer demo in a window, on OpenGL 3.3 core and on OpenGL ES 3.0: a screenshot of each
// sample scene shows its model stretched, wider on screen than the unsliced model could be.
// Skipped without a display.

#include "AppRunner.h"
#include "demo/DemoKinds.h"
#include "slicer/SlicerKinds.h"

#include "support/Screenshot.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A sample scene and the share of the screenshot's width that its stretched model must cover
// on at least one row; unsliced, the model covers less than half of that.
struct Shot {
    std::string scene;
    double widthShare;
};

void PrintTo(const Shot& shot, std::ostream* out) {
    *out << shot.scene;
}

class DemoWindow : public ::testing::TestWithParam<std::tuple<bool, Shot>> {
protected:
    int run(const std::string& screenshot) {
        std::string assets = std::string(GAME_TEST_ASSETS) + "/demo";
        std::vector<std::string> args = {"slicer-demo",
                                         "--mute",
                                         "--fixed-step",
                                         "--frames",
                                         "60",
                                         "--assets",
                                         assets,
                                         "--scene",
                                         std::get<1>(GetParam()).scene,
                                         "--data-dir",
                                         (data_.path() / "data").string(),
                                         "--screenshot",
                                         screenshot};
        if (std::get<0>(GetParam()))
            args.push_back("--gles");
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        testing::internal::CaptureStderr();
        AppSetup setup;
        setup.registrations = {slicer::registerSlicerKinds, slicer::registerSlicerDemoKinds};
        setup.defaultFont = std::string(GAME_TEST_ASSETS) + "/fonts/DejaVuSans.ttf";
        int code = runApp(static_cast<int>(argv.size()), argv.data(), setup);
        error_ = testing::internal::GetCapturedStderr();
        return code;
    }
    bool noDisplay() const { return error_.find("cannot open") != std::string::npos; }

    TempDirectory data_;
    std::string error_;
};

// The scenes' sky (the camera's clear colour, drawn as it is) and their green ground are the
// background; anything else between the description box and the hint is a model.
bool isModel(const unsigned char* p) {
    constexpr std::array<int, 3> sky = {199, 219, 240};
    bool nearSky = std::abs(p[0] - sky[0]) <= 3 && std::abs(p[1] - sky[1]) <= 3 &&
                   std::abs(p[2] - sky[2]) <= 3;
    bool ground = p[1] > p[0] && p[1] > p[2];
    return !nearSky && !ground;
}

// The longest run of model pixels on any row from `top` to `bottom`, as a share of the width.
double widestModelRow(const Screenshot& shot, int top, int bottom) {
    int widest = 0;
    for (int y = top; y < bottom; ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = isModel(shot.pixel(x, y)) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return static_cast<double>(widest) / shot.width();
}

TEST_P(DemoWindow, AScreenshotShowsTheStretchedModel) {
    std::string shot = (data_.path() / "shot.png").string();
    int code = run(shot);
    if (code == 1 && noDisplay())
        GTEST_SKIP() << error_;
    ASSERT_EQ(code, 0) << error_;
    Screenshot picture(shot);
    ASSERT_TRUE(picture.loaded()) << "a PNG was written";
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);
    // Between the description box (to row 250) and the hint (from row 757).
    EXPECT_GE(widestModelRow(picture, 260, 750), std::get<1>(GetParam()).widthShare);
}

std::string shotName(const ::testing::TestParamInfo<std::tuple<bool, Shot>>& info) {
    return std::get<1>(info.param).scene + (std::get<0>(info.param) ? "_gles30" : "_gl33");
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, DemoWindow,
    ::testing::Combine(::testing::Bool(), ::testing::Values(Shot{"crate", 0.6}, Shot{"frame", 0.45},
                                                            Shot{"nested", 0.7})),
    shotName);

} // namespace
