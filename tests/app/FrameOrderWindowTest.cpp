// A window shows a scene loaded at the end of a frame only after its first-frame hooks have run:
// the frame that asks for the load still shows the scene it ran, and the next one the new scene
// as its start hooks left it. Skipped without a display.

#include "AppRunner.h"

#include "support/Screenshot.h"
#include "support/TempDirectory.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/KindRegistry.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

/// Asks for the next scene of the build in its first update.
class LoadsNextScene : public Component {
public:
    DECLARE_COMPONENT()
    void update() override {
        if (!asked_)
            Scenes::current().request(Scenes::current().index() + 1);
        asked_ = true;
    }

private:
    bool asked_ = false;
};

/// Turns its camera's background green when it starts.
class PaintsOnStart : public Component {
public:
    DECLARE_COMPONENT()
    void start() override { getComponent<Camera>()->backgroundColor = {0, 1, 0, 1}; }
};

const ComponentKind& LoadsNextScene::staticKind() {
    static const ComponentKind kind = ComponentKind::define<LoadsNextScene>("LoadsNextScene");
    return kind;
}

const ComponentKind& PaintsOnStart::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PaintsOnStart>("PaintsOnStart");
    return kind;
}

void registerFrameOrderKinds(KindRegistry& kinds, Assets& /*assets*/) {
    kinds.add(LoadsNextScene::staticKind());
    kinds.add(PaintsOnStart::staticKind());
}

// The first scene's camera clears to red and asks for the second scene in its first update;
// the second's clears to blue until its start hook turns it green.
struct Shown {
    int frames;
    unsigned char red, green, blue;
    const char* what;
};

class FrameOrderWindow : public ::testing::TestWithParam<bool> {};

TEST_P(FrameOrderWindow, ANewlyLoadedSceneIsFirstDrawnAfterItsStartHooks) {
    const Shown cases[] = {
        {1, 255, 0, 0, "the frame that asks for the load shows the scene it ran"},
        {2, 0, 255, 0, "the new scene's first frame shows what its start hook did"},
    };
    for (const Shown& shown : cases) {
        TempDirectory data;
        std::string shot = (data.path() / "shot.png").string();
        std::vector<std::string> args = {"game",         "--mute",
                                         "--assets",     GAME_TEST_FIXTURES "/frame-order",
                                         "--window",     "64x64",
                                         "--data-dir",   (data.path() / "data").string(),
                                         "--frames",     std::to_string(shown.frames),
                                         "--screenshot", shot};
        if (GetParam())
            args.push_back("--gles");
        std::vector<const char*> argv;
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        AppSetup setup;
        setup.registrations = {registerFrameOrderKinds};
        testing::internal::CaptureStderr();
        int code = runApp(static_cast<int>(argv.size()), argv.data(), setup);
        std::string error = testing::internal::GetCapturedStderr();
        if (code == 1 && error.find("cannot open") != std::string::npos)
            GTEST_SKIP() << error;
        ASSERT_EQ(code, 0) << error;
        Screenshot picture(shot);
        ASSERT_TRUE(picture.loaded()) << "a PNG was written";
        const unsigned char* pixel = picture.pixel(32, 32);
        EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}),
                  (std::vector<int>{shown.red, shown.green, shown.blue}))
            << shown.frames << " frames: " << shown.what;
    }
}

std::string frameOrderContext(const ::testing::TestParamInfo<bool>& context) {
    return context.param ? "gles30" : "gl33";
}

INSTANTIATE_TEST_SUITE_P(Contexts, FrameOrderWindow, ::testing::Bool(), frameOrderContext);

} // namespace
