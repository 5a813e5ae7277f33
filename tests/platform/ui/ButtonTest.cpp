/*
 * Drives buttons from scene files to their click handlers. A scene is built as JSON around a list
 * of handlers, opened, and then clicked through simulated pointer input or a direct click(). The
 * handlers call methods on a component that journals each call, so a test compares the journal
 * with the expected calls. Further tests cover hit testing, saving and copying of handlers, errors
 * on loading, asset arguments and a canvas in world space.
 */
#include "platform/ui/Button.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/SceneError.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiHitTest.h"
#include "support/SceneFixture.h"
#include "support/WavFile.h"

#include <gmock/gmock.h>

using namespace platform;

namespace {

// Methods of every argument type, each noting its call in a journal.
class Switchboard : public Component {
public:
    DECLARE_COMPONENT()

    void ping() { calls.push_back("ping"); }
    void count(int n) { calls.push_back("count " + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 is noted as "speed 0.500000".
    void speed(float s) { calls.push_back("speed " + std::to_string(s)); }
    void flag(bool b) { calls.push_back(b ? "flag on" : "flag off"); }
    void label(const std::string& s) { calls.push_back("label " + s); }
    // The name of the image's object goes into the note, which shows that the reference was
    // resolved to a live component. The pointer must not be null.
    void pick(Image* image) { calls.push_back("pick " + image->gameObject().name()); }
    void playTheClip(AudioClip* clip) {
        Engine::current().audio().play(*clip, 1.0f, 1.0f);
        calls.push_back("play " + clip->name());
    }

    std::vector<std::string> calls;
};

const ComponentKind& Switchboard::staticKind() {
    // The strings are the names that a handler's "method" field in the scene is matched against. A
    // method left out here cannot be called from a scene, even if the class has it.
    static const ComponentKind kind = ComponentKind::define<Switchboard>("Switchboard")
                                          .method("ping", &Switchboard::ping)
                                          .method("count", &Switchboard::count)
                                          .method("speed", &Switchboard::speed)
                                          .method("flag", &Switchboard::flag)
                                          .method("label", &Switchboard::label)
                                          .method("pick", &Switchboard::pick)
                                          .method("playTheClip", &Switchboard::playTheClip);
    return kind;
}

// A 1080 x 1920 screen-space canvas with a 200 x 100 button centred at (540, 960), and a
// panel that can be switched on to cover it.
std::string uiScene(const std::string& handlers) {
    // The handlers are pasted between the brackets of "onClick", so they must be JSON objects
    // separated by commas. The order of objects, children and components matters too: the error
    // test expects the path /objects/1/children/0/components/1, which is the canvas, its first
    // child and the Button after the Image.
    return R"({"objects": [
      {"id": "board", "name": "Board", "components": [{"type": "Switchboard"}]},
      {"id": "canvas", "name": "Canvas", "transform": {"type": "RectTransform"},
       "components": [{"type": "Canvas"}],
       "children": [
         {"id": "button", "name": "Button",
          "transform": {"type": "RectTransform", "sizeDelta": [200, 100]},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [)" +
           handlers + R"(]}]},
         {"id": "cover", "name": "Cover", "active": false,
          "transform": {"type": "RectTransform", "sizeDelta": [1080, 1920]},
          "components": [{"type": "Image"}]}
       ]}
    ]})";
}

// The order differs from the order in which the methods are registered, so the journal shows that
// calls follow the scene's list.
const std::string allHandlers = R"(
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "pick",
     "argument": {"ref": "button", "component": "Image"}},
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "label", "argument": "SOUND"},
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "ping"},
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "count", "argument": 3},
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "speed", "argument": 0.5},
    {"target": {"ref": "board", "component": "Switchboard"}, "method": "flag", "argument": true})";

class Buttons : public SceneFixture {
protected:
    void open(const std::string& scene) {
        start({{"scenes/ui.json", scene}});
        // The kind has to be known before the scene is opened, because the scene names
        // "Switchboard" as a component type.
        engine().kinds().add(Switchboard::staticKind());
        engine().scenes().open(0);
        engine().step(frame);
    }
    // Looked up on every call, since opening the scene again replaces the board and a kept
    // reference would dangle.
    Switchboard& board() { return *engine().world().find("Board")->getComponent<Switchboard>(); }
    // Each pointer change gets a frame of its own, so a press and its release are seen as two
    // separate events.
    void press(Vec2 at) {
        engine().input().pressPointer(at);
        engine().step(frame);
    }
    void release(Vec2 at) {
        engine().input().releasePointer(at);
        engine().step(frame);
    }

    const std::vector<std::string> expectedCalls = {"pick Button", "label SOUND",    "ping",
                                                    "count 3",     "speed 0.500000", "flag on"};
};

} // namespace

TEST_F(Buttons, AClickRunsTheHandlersInOrderWithTheirArguments) {
    open(uiScene(allHandlers));
    press({540, 960});
    EXPECT_TRUE(board().calls.empty()) << "a click ends with the release";
    // Not the point of the press, but still inside the button, which spans 440 to 640 across and
    // 910 to 1010 up. That is enough for a click.
    release({600, 990});
    EXPECT_EQ(board().calls, expectedCalls);
}

TEST_F(Buttons, APressOrReleaseOutsideTheButtonIsNoClick) {
    open(uiScene(allHandlers));
    // The first pair starts on the button and ends 60 units past its right edge at 640. The second
    // starts outside and ends on the button. Neither half may count alone.
    press({540, 960});
    release({700, 960});
    press({100, 100});
    release({540, 960});
    EXPECT_TRUE(board().calls.empty());
}

TEST_F(Buttons, AnElementAboveTheButtonTakesThePointer) {
    open(uiScene(allHandlers));
    GameObject* cover = &engine().world().find("Canvas")->transform().find("Cover")->gameObject();
    EXPECT_EQ(UiHitTest::topmost({540, 960})->gameObject().name(), "Button")
        << "an inactive cover is no target";
    // The cover comes after the button among the canvas's children and fills the whole canvas, so
    // once active it lies on top at every point of the button.
    cover->setActive(true);
    EXPECT_EQ(UiHitTest::topmost({540, 960})->gameObject().name(), "Cover");
    press({540, 960});
    release({540, 960});
    EXPECT_TRUE(board().calls.empty());

    // The cover stays active and on top, but no longer takes the pointer, so the click reaches the
    // button beneath.
    cover->getComponent<Image>()->raycastTarget = false;
    press({540, 960});
    release({540, 960});
    EXPECT_EQ(board().calls, expectedCalls);
}

TEST_F(Buttons, ThePointerOverUiTestFollowsTheButtonsRectangle) {
    open(uiScene(allHandlers));
    // The button covers x from 440 to 640 and y from 910 to 1010. Its lower left corner belongs to
    // it, while one unit left of that edge or one unit above the top is outside.
    const std::pair<Vec2, bool> cases[] = {
        {{540, 960}, true}, {{440, 910}, true}, {{439, 960}, false}, {{540, 1011}, false}};
    for (auto [point, over] : cases)
        EXPECT_EQ(UiHitTest::isOverUi(point), over) << point.x << ", " << point.y;

    // Turned 90 degrees about the view axis, the button stands 100 wide and 200 high.
    engine().world().find("Canvas")->transform().find("Button")->setLocalEulerAngles({0, 0, 90});
    // 80 units right of the centre was inside the 100 of the unturned button but is beyond the 50
    // of the turned one. The next point, 90 units up, is the reverse: outside before, inside now.
    EXPECT_FALSE(UiHitTest::isOverUi({620, 960}));
    EXPECT_TRUE(UiHitTest::isOverUi({540, 1050}));
}

TEST_F(Buttons, HandlersSurviveSavingAndCopying) {
    open(uiScene(allHandlers));
    // Saves over the file that scene 0 is read from, so the next open loads the saved handlers
    // rather than the original text.
    engine().scenes().save(assets_.path() / "scenes" / "ui.json");
    engine().scenes().open(0);
    engine()
        .world()
        .find("Canvas")
        ->transform()
        .find("Button")
        ->gameObject()
        .getComponent<Button>()
        ->click();
    // The board came with the reopened scene and started with an empty journal, so these are the
    // calls of the single click above.
    EXPECT_EQ(board().calls, expectedCalls);

    // Only the canvas is copied. The board lies outside it, so the copy's handlers still call the
    // one board, whose journal is cleared first.
    GameObject* copy = engine().scenes().instantiate(*engine().world().find("Canvas"));
    board().calls.clear();
    copy->transform().find("Button")->gameObject().getComponent<Button>()->click();
    EXPECT_EQ(board().calls[0], "pick Button") << "the image argument is the copy's own";
    // Both buttons have the same name, so the note alone cannot tell their images apart. Comparing
    // the argument with the copy's own Image does.
    EXPECT_EQ(
        copy->transform().find("Button")->gameObject().getComponent<Button>()->onClick[0].argument,
        MethodArgument(
            Ref<Component>(copy->transform().find("Button")->gameObject().getComponent<Image>())));
}

TEST_F(Buttons, BadHandlersAreSceneErrorsNamingTheField) {
    // Each handler is paired with a part of the message it must cause: unknown method, wrong
    // argument type, an argument where none is taken, a component of the wrong kind, no target, a
    // missing asset and a number in place of a path.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "pong"})",
         "Switchboard registers; it has no method \"pong\""},
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "count",
             "argument": "three"})",
         "expected an integer"},
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "ping",
             "argument": 1})",
         "ping takes none"},
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "pick",
             "argument": {"ref": "board", "component": "Switchboard"}})",
         "naming a kind of Image"},
        {R"({"method": "ping"})", "expected a handler"},
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "playTheClip",
             "argument": "sounds/missing.wav"})",
         "sounds/missing.wav: missing file"},
        {R"({"target": {"ref": "board", "component": "Switchboard"}, "method": "playTheClip",
             "argument": 3})",
         "expected an asset path"},
    };
    for (const auto& [handler, message] : cases) {
        // A fresh engine for each handler, so a load that broke off midway leaves nothing behind
        // for the next case.
        start({{"scenes/ui.json", uiScene(handler)}});
        engine().kinds().add(Switchboard::staticKind());
        try {
            engine().scenes().open(0);
            // Reached only if the scene opened without an exception. It records the failure and
            // lets the remaining cases run.
            ADD_FAILURE() << "accepted " << handler;
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(
                                      "ui.json: /objects/1/children/0/components/1/onClick"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("field \"onClick\" of Button"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(message));
        }
    }
}

TEST_F(Buttons, AHandlerPassesTheAssetItNamesByPathAndKeepsItWhenSaved) {
    // Written before the scene is opened, because asset arguments are resolved on loading and a
    // missing file is a scene error.
    assets_.write("sounds/pop.wav", wavFile(1, 8000, 800));
    const std::string handler = R"({"target": {"ref": "board", "component": "Switchboard"},
        "method": "playTheClip", "argument": "sounds/pop.wav"})";
    open(uiScene(handler));
    press({540, 960});
    release({540, 960});
    EXPECT_EQ(board().calls, (std::vector<std::string>{"play pop"}));
    EXPECT_EQ(engine().audio().playCount(), 1);
    EXPECT_EQ(engine().audio().lastPlay().clip, "pop");

    engine().scenes().save(assets_.path() / "scenes" / "ui.json");
    engine().scenes().open(0);
    engine()
        .world()
        .find("Canvas")
        ->transform()
        .find("Button")
        ->gameObject()
        .getComponent<Button>()
        ->click();
    EXPECT_EQ(board().calls, (std::vector<std::string>{"play pop"}));
    // The play count belongs to the engine and carries on across the reopened scene, while the new
    // board's journal holds just one call.
    EXPECT_EQ(engine().audio().playCount(), 2);
}

// A world-space canvas one unit wide, five units ahead of the camera, turned a quarter towards
// it; a screen-space panel may cover it.
TEST_F(Buttons, ATapOnAWorldSpaceButtonFollowsTheCameraRay) {
    open(R"({"objects": [
      {"id": "board", "name": "Board", "components": [{"type": "Switchboard"}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"id": "sign", "name": "Sign",
       "transform": {"type": "RectTransform", "position": [1, 0, 5], "euler": [0, 30, 0],
                     "scale": [0.01, 0.01, 0.01], "sizeDelta": [100, 100]},
       "components": [{"type": "Canvas", "renderMode": 1}, {"type": "Image"},
                      {"type": "Button", "onClick": [
                        {"target": {"ref": "board", "component": "Switchboard"},
                         "method": "ping"}]}]}
    ]})");
    // Input and camera must agree on the screen size, since the points projected by the camera are
    // used below as pointer positions.
    engine().input().setScreenSize({540, 960});
    Camera::setScreenSize({540, 960});
    const Camera* camera = Camera::main();
    Transform& sign = engine().world().find("Sign")->transform();
    Vec2 centre(camera->worldToScreenPoint(sign.position()));
    // The sign is 100 local units wide, so its edge is 50 from the centre and 70 lies clearly
    // beside it. At a scale of 0.01 that is 0.2 world units past the edge.
    Vec2 beside(camera->worldToScreenPoint(sign.transformPoint({70, 0, 0})));

    EXPECT_FALSE(UiHitTest::isOverUi(beside)) << "past the sign's edge";
    engine().input().tap(beside);
    simulate(0.1f);
    EXPECT_TRUE(board().calls.empty());
    engine().input().tap(centre);
    simulate(0.1f);
    EXPECT_EQ(board().calls, std::vector<std::string>{"ping"});

    // The same screen point is tested again with the sign at z -5 instead of 5. A ray followed
    // backwards would still find it.
    sign.setPosition({1, 0, -5});
    EXPECT_FALSE(UiHitTest::isOverUi(centre)) << "behind the camera";
}
