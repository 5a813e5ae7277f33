/*
 * Feeds broken scenes to the engine and checks that each is refused as a whole, with a message
 * that says where and what. A table pairs each scene text with the parts its message must contain,
 * and one parameterised test runs per entry. That test opens a good scene first and then requests
 * the bad one, so it can also check that the current scene, the number of live objects and the
 * Recorder journal are left untouched. A last test does the same kind of check for the build list,
 * which is read while the engine is constructed.
 */
#include "support/SceneFixture.h"

#include "platform/core/SceneError.h"

using namespace platform;

namespace {

// The first field becomes both the test's name and the start of its failure messages. Every string
// in expected has to occur in the error, in any order.
struct BadScene {
    const char* what;
    std::string scene;
    std::vector<std::string> expected;
};

// Takes the inside of the "objects" array, so the text may hold several objects separated by
// commas.
std::string withObjects(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

const std::vector<BadScene> badScenes = {
    {"malformed JSON",
     "{\n  \"objects\": [\n    {\"name\": \"A\" \"x\"}\n  ]\n}",
     {"level.json:3:", "malformed JSON"}},
    {"not a scene", R"({"things": []})", {"level.json: /", "expected a scene"}},
    {"number beyond the range of a double",
     "{\"objects\": [\n  {\"name\": \"A\", \"transform\": {\"position\": [0, -1e999, 0]}}\n]}",
     {"level.json:2:47:", "the number -1e999 is out of range"}},
    {"number beyond the range of a float",
     withObjects(R"({"name": "A", "transform": {"position": [0, 1e39, 0]}})"),
     {"/objects/0/transform/position", "expected a number within the range of a float"}},
    {"unknown component kind",
     withObjects(R"({"name": "A", "components": [{"type": "Nope"}]})"),
     {"/objects/0/components/0/type", "object \"A\"", "unknown component kind \"Nope\""}},
    {"unknown field",
     withObjects(R"({"name": "A", "components": [{"type": "Recorder", "sped": 1}]})"),
     {"/objects/0/components/0/sped", "unknown field \"sped\" of Recorder"}},
    {"wrong value type",
     withObjects(R"({"name": "A", "components": [{"type": "Recorder", "speed": "fast"}]})"),
     {"/objects/0/components/0/speed", "field \"speed\" of Recorder: expected a number"}},
    {"wrong vector size",
     withObjects(R"({"name": "A", "transform": {"position": [1, 2]}})"),
     {"/objects/0/transform/position", "expected an array of 3 numbers"}},
    {"unknown enumeration name",
     withObjects(R"({"name": "A", "components": [{"type": "Canvas", "renderMode": "sideways"}]})"),
     {"/objects/0/components/0/renderMode",
      R"(field "renderMode" of Canvas: expected one of "screenSpace", "worldSpace")",
      R"(not "sideways")"}},
    {"enumeration number out of range",
     withObjects(R"({"name": "A", "components": [{"type": "Canvas", "renderMode": 2}]})"),
     {"/objects/0/components/0/renderMode", "field \"renderMode\" of Canvas", "not 2"}},
    {"both euler angles and a rotation",
     withObjects(R"({"name": "A", "transform": {"euler": [0, 90, 0], "rotation": [0, 0, 0, 1]}})"),
     {"/objects/0/transform/euler", "\"euler\" and \"rotation\" both set the rotation"}},
    {"unknown transform field beside euler angles",
     withObjects(R"({"name": "A", "transform": {"euler": [0, 90, 0], "positon": [1, 2, 3]}})"),
     {"/objects/0/transform/positon", "unknown field \"positon\" of Transform"}},
    {"integer out of range",
     withObjects(R"({"name": "A", "components": [{"type": "Recorder", "count": 99999999999}]})"),
     {"field \"count\" of Recorder: expected an integer in range"}},
    {"reference to a missing object",
     withObjects(
         R"({"name": "A", "components": [{"type": "Recorder", "target": {"ref": "ghost"}}]})"),
     {"/objects/0/components/0/target", "no object has id \"ghost\""}},
    {"reference to a missing component",
     withObjects(
         R"({"id": "a", "name": "A", "components": [{"type": "Recorder", "peer": {"ref": "b"}}]},
                    {"id": "b", "name": "B"})"),
     {"/objects/0/components/0/peer", "object \"b\" has no Recorder"}},
    {"missing asset",
     withObjects(
         R"({"name": "A", "components": [{"type": "Recorder", "asset": "models/none.obj"}]})"),
     {"/objects/0/components/0/asset", "missing file"}},
    {"asset that is a folder",
     withObjects(R"({"name": "A", "components": [{"type": "Recorder", "asset": "scenes"}]})"),
     {"/objects/0/components/0/asset", "scenes: a folder; expected a regular file"}},
    {"asset path leaving the assets folder",
     withObjects(
         R"({"name": "A", "components": [{"type": "Recorder", "asset": "../../etc/passwd"}]})"),
     {"must not leave the assets folder"}},
    {"duplicate object id",
     withObjects(
         R"({"id": "a", "name": "A"}, {"name": "B", "children": [{"id": "a", "name": "C"}]})"),
     {"/objects/1/children/0/id", "duplicate object id \"a\""}},
    {"second one-per-object component",
     withObjects(
         R"({"name": "A", "components": [{"type": "NeedsRecorder"}, {"type": "NeedsRecorder"}]})"),
     {"/objects/0/components/1/type", "it allows one per object"}},
};

class BadSceneInput : public SceneFixture, public ::testing::WithParamInterface<BadScene> {};

} // namespace

TEST_P(BadSceneInput, IsRefusedWholeWithAMessageNamingWhereAndWhat) {
    const BadScene& bad = GetParam();
    // The order matters: the good scene gets index 0 and the bad one index 1, which open() and
    // request() use below.
    start({{"scenes/good.json", withObjects(R"({"name": "Kept scene"})")},
           {"scenes/level.json", bad.scene}});
    engine().scenes().open(0);
    // Counted once the good scene is open, so any later difference comes from the refused scene.
    size_t liveBefore = ObjectTable::liveCount();
    // The journal is shared by all Recorders, so what the good scene may have written has to go
    // before the final check that it is empty.
    Recorder::journal().clear();

    // The request is accepted even though the scene is bad, because the scene is loaded only in
    // the next step(). That is why the error is expected from step() and not from here.
    ASSERT_TRUE(engine().scenes().request(1));
    try {
        engine().step(frame);
        // FAIL leaves the test, so the checks after the catch run only when the scene was refused.
        FAIL() << bad.what << ": the scene loaded";
    } catch (const SceneError& error) {
        std::string message = error.what();
        for (const std::string& part : bad.expected)
            EXPECT_NE(message.find(part), std::string::npos)
                << bad.what << ": \"" << part << "\" not in: " << message;
    }
    EXPECT_EQ(ObjectTable::liveCount(), liveBefore) << bad.what << ": nothing is half-loaded";
    EXPECT_TRUE(Recorder::journal().empty()) << bad.what << ": no hook of the refused scene ran";
    EXPECT_NE(engine().world().find("Kept scene"), nullptr)
        << bad.what << ": the current scene stays";
    // The index must still name the good scene, not the one that was requested.
    EXPECT_EQ(engine().scenes().index(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSceneInput, ::testing::ValuesIn(badScenes),
                         [](const ::testing::TestParamInfo<BadScene>& param) {
                             // GoogleTest does not accept spaces or punctuation in these names, so
                             // "malformed JSON" becomes "malformed_JSON". Two entries whose texts
                             // differ only in such characters would get the same name, which is
                             // not allowed.
                             std::string name = param.param.what;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

TEST(BadBuildList, NamesTheFileAndTheEntry) {
    TempDirectory assets;
    // The entry at index 1 is a number where a scene path belongs, hence /scenes/1 in the expected
    // message.
    assets.write("build.json", R"({"scenes": ["scenes/a.json", 3]})");
    EngineOptions options;
    options.assetsDir = assets.path();
    options.echoLog = false;
    try {
        // The constructor itself must throw, so it has to stand inside the try block.
        Engine engine(options);
        FAIL() << "a bad build list was accepted";
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("build.json: /scenes/1"), std::string::npos)
            << error.what();
    }
}
