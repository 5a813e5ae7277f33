// The web build reads no model files: a scene that names one is refused, naming the field and
// the file. (Natively ModelFileTest covers model import.)
#ifdef __EMSCRIPTEN__

#include "platform/core/SceneError.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

namespace {

class WebModelScene : public SceneFixture {};

} // namespace

TEST_F(WebModelScene, AModelReferenceRefusesTheSceneNamingTheFieldAndTheFile) {
    assets_.write("models/bar.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    start({{"scenes/level.json", R"({"objects": [{"name": "Bar",
        "components": [{"type": "MeshFilter", "mesh": "models/bar.obj"}]}]})"}});
    EXPECT_THAT([&] { engine().scenes().open(0); },
                ThrowsMessage<SceneError>(
                    AllOf(HasSubstr("/objects/0/components/0/mesh"),
                          HasSubstr("bar.obj: model files cannot be read in the web build"))));
}

#endif
