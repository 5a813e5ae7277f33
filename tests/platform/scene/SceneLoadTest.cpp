/*
 * Checks that scene JSON becomes live objects and components, and that saving, copying and
 * refusing bad input keep to the same rules as loading. The fixture starts an engine on a few
 * scene files held in strings; a test then opens one directly, or requests one and steps a frame
 * so that the change takes effect. Objects are looked up in the world by name and the outcome is
 * read off their Recorder components. The kinds defined here add a property whose setter depends
 * on other fields, which makes the order of setting visible.
 */
#include "support/SceneFixture.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/SceneError.h"
#include "platform/scene/JsonFile.h"

#include <algorithm>
#include <functional>
#include <limits>

using namespace platform;

namespace {

// The player's references point at a later object and at its own child, so they can be resolved
// only once those exist. "target" names an object, "peer" a component on one, and "anchor", with
// no component named, ends up at Hand's transform. The numbers are unsorted so that a reordering
// would show. Pickup carries a LateRecorder, which has to be found as a Recorder too.
const char* levelScene = R"({"objects": [
    {"id": "player", "name": "Player", "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Recorder", "count": 7, "speed": 2.5, "flag": true, "label": "hello",
                     "offset": [1, 0, -1], "tint": [1, 0.5, 0.25, 1], "numbers": [3, 1, 2],
                     "target": {"ref": "pickup"}, "peer": {"ref": "pickup", "component": "Recorder"},
                     "anchor": {"ref": "hand"}}],
     "children": [{"id": "hand", "name": "Hand", "active": false}]},
    {"id": "pickup", "name": "Pickup", "components": [{"type": "LateRecorder", "enabled": false}]}
]})";

// Has no id, transform or components, so it also shows that an object needs no more than a name to
// load.
const char* otherScene = R"({"objects": [{"name": "Other"}]})";

/// Holds up to a maximum.
class Tank : public Component {
public:
    DECLARE_COMPONENT()

    float maximum = 1.0f;
};

/// A tank whose level stays below its maximum less a reserve: the level's setter reads both
/// fields declared before it, the base kind's first.
class Gauge : public Tank {
public:
    DECLARE_COMPONENT()

    float level() const { return level_; }
    // Reads the maximum and reserve of the moment and is not run again when they change later.
    // With the defaults a level of 9.5 becomes min(9.5, 1 - 0) = 1; with a maximum of 10 and a
    // reserve of 1 it becomes 9. There is no lower bound.
    void setLevel(float level) { level_ = std::min(level, maximum - reserve); }

    float reserve = 0.0f;

private:
    float level_ = 0.0f;
};

// The function's static is built on the first call and shared by later ones, so the reference may
// be kept, as Gauge's kind does when it names its base.
const ComponentKind& Tank::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Tank>("Tank").field("maximum", &Tank::maximum);
    return kind;
}

const ComponentKind& Gauge::staticKind() {
    // The order of this chain matters: the base's maximum and then reserve come before level,
    // whose setter reads both. Level is a property rather than a field because setting it has to
    // go through setLevel.
    static const ComponentKind kind = ComponentKind::define<Gauge>("Gauge")
                                          .base(Tank::staticKind())
                                          .field("reserve", &Gauge::reserve)
                                          .property("level", &Gauge::level, &Gauge::setLevel);
    return kind;
}

class SceneLoading : public SceneFixture {
protected:
    void SetUp() override {
        // Level becomes scene 0 and other scene 1; the tests use both these numbers and the names.
        start({{"scenes/level.json", levelScene}, {"scenes/other.json", otherScene}});
    }
};

} // namespace

TEST_F(SceneLoading, LoadBuildsObjectsWithTheirFieldsAndReferences) {
    engine().scenes().open(0);
    // The scene's name is the file's name without folder and extension.
    EXPECT_EQ(engine().scenes().name(), "level");
    GameObject* player = engine().world().find("Player");
    ASSERT_NE(player, nullptr);
    auto* recorder = player->getComponent<Recorder>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->count, 7);
    EXPECT_FLOAT_EQ(recorder->speed, 2.5f);
    EXPECT_TRUE(recorder->flag);
    EXPECT_EQ(recorder->label, "hello");
    EXPECT_EQ(recorder->offset, Vec3(1, 0, -1));
    EXPECT_EQ(recorder->tint, (Rgba{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(recorder->numbers, (std::vector<int>{3, 1, 2}));
    GameObject* pickup = engine().world().find("Pickup");
    EXPECT_EQ(recorder->target.get(), pickup);
    // The JSON asks for a "Recorder" on an object that holds a LateRecorder, so both the reference
    // and this lookup have to accept the derived kind.
    EXPECT_EQ(recorder->peer.get(), pickup->getComponent<Recorder>());
    EXPECT_FALSE(recorder->peer->enabled());
    ASSERT_TRUE(recorder->anchor);
    EXPECT_EQ(recorder->anchor->gameObject().name(), "Hand");
    EXPECT_FALSE(recorder->anchor->gameObject().activeSelf());
    EXPECT_NEAR(player->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneLoading, ALoadAtTheEndOfTheFrameReplacesTheSceneButKeepsKeptObjects) {
    engine().scenes().open("level");
    // Refs, not plain pointers: a Ref tests false once its object is destroyed, while a pointer to
    // the old player could not be examined after the load.
    Ref<GameObject> player(engine().world().find("Player"));
    Ref<GameObject> pickup(engine().world().find("Pickup"));
    engine().world().keepAcrossLoads(*pickup);
    ASSERT_TRUE(engine().scenes().request("other"));
    engine().step(frame);
    EXPECT_FALSE(player);
    EXPECT_TRUE(pickup);
    EXPECT_NE(engine().world().find("Other"), nullptr);
    EXPECT_EQ(engine().scenes().index(), 1);

    ASSERT_TRUE(engine().scenes().request(0));
    engine().step(frame);
    // The level scene brings a Pickup of its own, so a lookup by name could not tell whether the
    // kept one survived; the Ref follows the first.
    EXPECT_TRUE(pickup) << "kept across every later load";
    EXPECT_EQ(engine().world().find("Other"), nullptr);
}

TEST_F(SceneLoading, TheTimeScaleSurvivesASceneLoad) {
    engine().scenes().open(0);
    // Any value but 1 would do: it shows whether the load puts the scale back.
    engine().world().time().setTimeScale(1.7f);
    engine().scenes().request(1);
    engine().step(frame);
    EXPECT_FLOAT_EQ(engine().world().time().timeScale(), 1.7f);
}

TEST_F(SceneLoading, LoadingAnUnknownSceneIsRefusedAndChangesNothing) {
    engine().scenes().open(0);
    // One unknown name and one number past the two scenes (0 and 1). Each refusal logs an error,
    // hence the count of 2, and the frame is stepped to show that no load was left waiting.
    EXPECT_FALSE(engine().scenes().request("missing"));
    EXPECT_FALSE(engine().scenes().request(5));
    engine().step(frame);
    EXPECT_NE(engine().world().find("Player"), nullptr);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 2u);
}

TEST_F(SceneLoading, SaveThenLoadLosesNothing) {
    engine().scenes().open(0);
    engine().scenes().save(assets_.path() / "scenes/saved.json");
    // Compared as parsed JSON, so layout does not count. It is read into memory before start()
    // sets up the scenes anew.
    nlohmann::json first = JsonFile::read(assets_.path() / "scenes/saved.json");

    // Load the saved file as a scene of its own and save it again.
    start({{"scenes/saved.json", first.dump()}});
    engine().scenes().open(0);
    engine().scenes().save(assets_.path() / "scenes/again.json");
    EXPECT_EQ(JsonFile::read(assets_.path() / "scenes/again.json"), first);

    // Two equal files could both have lost the same thing, so a reference and a list are also
    // checked on the objects loaded from the saved file.
    auto* recorder = engine().world().find("Player")->getComponent<Recorder>();
    EXPECT_EQ(recorder->peer.get(), engine().world().find("Pickup")->getComponent<Recorder>());
    EXPECT_EQ(recorder->numbers, (std::vector<int>{3, 1, 2}));
}

TEST_F(SceneLoading, InstantiateCopiesTheTreeAndRemapsReferencesInsideIt) {
    engine().scenes().open(0);
    GameObject* outside = engine().world().createObject("Outside");
    GameObject* original = engine().world().createObject("Loop");
    GameObject* ball = engine().world().createObject("Ball", &original->transform());
    auto* ballRecorder = ball->addComponent<Recorder>();
    auto* loop = original->addComponent<Recorder>();
    // Peer and anchor point inside the tree and have to lead to the copy's own ball afterwards;
    // target points outside it and has to stay as it is.
    loop->peer = ballRecorder;
    loop->anchor = &ball->transform();
    loop->target = outside;
    loop->speed = 4.0f;

    GameObject* copy = engine().scenes().instantiate(*original, {5, 0, 0}, Quat(1, 0, 0, 0));
    auto* copied = copy->getComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& copiedBall = copy->transform().child(0)->gameObject();
    EXPECT_EQ(copied->peer.get(), copiedBall.getComponent<Recorder>());
    EXPECT_EQ(copied->anchor.get(), &copiedBall.transform());
    EXPECT_EQ(copied->target.get(), outside) << "a reference outside the tree stays";
    EXPECT_FLOAT_EQ(copied->speed, 4.0f);
    EXPECT_EQ(copy->transform().position(), Vec3(5, 0, 0));
    EXPECT_NE(copied, loop);
}

TEST_F(SceneLoading, InstantiateRefusesAValueThatReadingWouldRefuseAndLeavesNothing) {
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* field;
        std::function<void(Recorder&)> set;
    };
    // A plain float, one part of a vector and one part of a colour, with infinities of both signs,
    // so that the check is seen to reach into compound values.
    const Case cases[] = {
        {"speed",
         [=](Recorder& r) {
             r.speed = infinity;
         }},
        {"offset",
         [=](Recorder& r) {
             r.offset.y = -infinity;
         }},
        {"tint",
         [=](Recorder& r) {
             r.tint.a = infinity;
         }},
    };
    for (const Case& c : cases) {
        GameObject* original = engine().world().createObject("Template");
        c.set(*original->addComponent<Recorder>());
        // Counted after the original is made and afresh for each case, since the originals stay in
        // the world. An unchanged count afterwards means that the half-made copy was removed.
        size_t roots = engine().world().roots().size();
        try {
            engine().scenes().instantiate(*original, nullptr);
            // Reached only when instantiate() returns instead of throwing.
            ADD_FAILURE() << c.field << ": copied";
        } catch (const SceneError& error) {
            std::string expected = std::string("field \"") + c.field +
                                   "\" of Recorder: expected a number within the range of a float";
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
        EXPECT_EQ(engine().world().roots().size(), roots) << c.field << ": a copy was left";
    }
}

TEST_F(SceneLoading, InstantiateRunsCreationHooksAfterTheFieldsAreSet) {
    GameObject* original = engine().world().createObject("Template");
    original->addComponent<Recorder>()->label = "set";
    // The journal is shared by the recorders, so the original's entries are cleared first. The
    // copy keeps the name "Template", and the two entries that follow are therefore its own.
    Recorder::journal().clear();
    GameObject* copy = engine().scenes().instantiate(*original, &original->transform());
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"Template:awake", "Template:enable"}));
    EXPECT_EQ(copy->getComponent<Recorder>()->label, "set");
    EXPECT_EQ(copy->transform().parent(), &original->transform());
}

using SceneFields = SceneFixture;

TEST_F(SceneFields, AreSetInTheOrderTheirKindDeclaresThemWhateverTheFileOrder) {
    // Listed (and kept by the JSON parser) level first, then maximum, then reserve.
    start({{"scenes/tanks.json", R"({"objects": [{"name": "Tank", "components": [
               {"type": "Gauge", "level": 9.5, "maximum": 10, "reserve": 1}]}]})"}});
    // The file names its component "Gauge", so the kinds have to be known after start() and before
    // open().
    engine().kinds().add(Tank::staticKind());
    engine().kinds().add(Gauge::staticKind());
    engine().scenes().open(0);
    GameObject* tank = engine().world().find("Tank");
    // Only the declared order gives 9. Level first would be cut to the default maximum of 1, and
    // level between maximum and reserve would stay at min(9.5, 10 - 0) = 9.5.
    EXPECT_FLOAT_EQ(tank->getComponent<Gauge>()->level(), 9.0f) << "10 less the reserve of 1";

    // Here too, setting level before maximum would show: min(9, 1 - 0) = 1.
    GameObject* copy = engine().scenes().instantiate(*tank, nullptr);
    EXPECT_FLOAT_EQ(copy->getComponent<Gauge>()->level(), 9.0f) << "a copy is read the same way";
}
