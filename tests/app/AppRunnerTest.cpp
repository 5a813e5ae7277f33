/*
 * Runs the application headless for three frames on a one-scene project written to a temporary
 * directory, to show that component kinds reach the scene loader through the registrations passed
 * in the setup. Lantern counts its awakenings in a static counter, which the tests read after
 * run() returns.
 */
#include "AppRunner.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A kind that only a library above the engine layer knows: it counts its creations.
class Lantern : public Component {
public:
    DECLARE_COMPONENT()

    void awake() override { ++created; }
    static inline int created = 0;
};

const ComponentKind& Lantern::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Lantern>("Lantern");
    return kind;
}

void registerLanterns(KindRegistry& kinds, Assets&) {
    kinds.add(Lantern::staticKind());
}

class AppRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_.write("build.json", R"({"scenes": ["scenes/lit.json"]})");
        assets_.write("scenes/lit.json",
                      R"({"objects": [{"name": "Hall", "components": [{"type": "Lantern"}]}]})");
        // The counter is static and outlives a single test, so without this reset a count from an
        // earlier test would carry over.
        Lantern::created = 0;
    }

    int run(std::vector<Registration> registrations) {
        // These strings must stay alive until runApp() returns, because argv holds pointers into
        // them.
        std::string assets = assets_.path().string();
        std::string data = (data_.path() / "data").string();
        const char* argv[] = {"game",     "--headless",   "--frames",   "3",
                              "--assets", assets.c_str(), "--data-dir", data.c_str()};
        AppSetup setup;
        setup.registrations = std::move(registrations);
        return runApp(static_cast<int>(std::size(argv)), argv, setup);
    }

    TempDirectory assets_;
    TempDirectory data_;
};

TEST_F(AppRunnerTest, ARegisteredKindOpensInTheHeadlessRunner) {
    EXPECT_EQ(run({registerLanterns}), 0);
    // Exactly one creation is expected, for the single Lantern of the scene; an exit code of 0
    // alone would not show that it was built.
    EXPECT_EQ(Lantern::created, 1);
}

TEST_F(AppRunnerTest, WithoutItsRegistrationTheKindIsASceneError) {
    testing::internal::CaptureStderr();
    int code = run({});
    std::string error = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 2);
    // The message must locate the fault by file and JSON path: the type of the first component of
    // the first object.
    EXPECT_NE(error.find("lit.json: /objects/0/components/0/type"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown component kind \"Lantern\""), std::string::npos) << error;
    EXPECT_EQ(Lantern::created, 0);
}

} // namespace
