/*
 * Runs TweenAnimation components inside an engine, with scenes given as JSON text. The fixtures
 * start the engine with a scene and open it; a test then plays tweens by id, advances time with
 * simulate and reads back transforms, colours, listener calls or the log. Playing only starts a
 * tween, so most checks make sense only after enough simulated time. A parameterised suite feeds
 * in faulty tweens and expects the scene to be refused with a message that names the tween and the
 * key.
 */
#include "platform/tween/TweenAnimation.h"

#include "support/SceneFixture.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/SceneError.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Two entries share the id "Slide" so that one play call has to start both. "Drop" leaves out its
// ease to show the default. The tests reach entries by index, so their order matters. The object
// starts at x = 1, which makes the relative move by 2 end at 3.
const char* counterScene = R"({"objects": [
    {"id": "counter", "name": "Counter", "transform": {"position": [1, 0, 0]},
     "components": [{"type": "TweenAnimation", "tweens": [
        {"id": "ChangeInAmount", "animation": "scale", "value": [1.5, 1.5, 1.5],
         "duration": 0.5, "ease": "linear"},
        {"id": "Slide", "animation": "move", "value": [2, 0, 0], "duration": 0.5,
         "ease": "linear", "relative": true},
        {"id": "Slide", "animation": "rotateBy", "value": [0, 90, 0], "duration": 0.5,
         "ease": "linear"},
        {"id": "Drop", "animation": "move", "value": [0, 10, 0], "duration": 0.5,
         "delay": 0.25, "from": true, "loops": 2, "loopType": "yoyo"}]}]}
]})";

class AuthoredTweens : public SceneFixture {
protected:
    // start has to come first because it supplies the scene that open(0) loads. A failed assertion
    // here makes GoogleTest skip the test body, so the tests can use both pointers unchecked.
    void SetUp() override {
        start({{"scenes/counter.json", counterScene}});
        engine().scenes().open(0);
        counter_ = &engine().world().find("Counter")->transform();
        animation_ = counter_->getComponent<TweenAnimation>();
        ASSERT_NE(animation_, nullptr);
    }

    // Both point into the open scene and own nothing, so they must not be used once the object is
    // destroyed.
    Transform* counter_ = nullptr;
    TweenAnimation* animation_ = nullptr;
};

} // namespace

TEST_F(AuthoredTweens, SceneFileFieldsAreRead) {
    ASSERT_EQ(animation_->tweens.size(), 4u);
    const TweenAnimation::Entry& drop = animation_->tweens[3];
    EXPECT_EQ(drop.id, "Drop");
    EXPECT_EQ(drop.animation, TweenAnimation::Animation::Move);
    EXPECT_EQ(drop.value, Vec3(0, 10, 0));
    EXPECT_FLOAT_EQ(drop.delay, 0.25f);
    EXPECT_EQ(drop.ease, Ease::OutQuad) << "the default ease";
    EXPECT_EQ(drop.loops, 2);
    EXPECT_EQ(drop.loopType, LoopType::Yoyo);
    EXPECT_TRUE(drop.from);
    EXPECT_FALSE(drop.relative);
}

TEST_F(AuthoredTweens, NothingRunsUntilPlayed) {
    simulate(1.0f);
    EXPECT_EQ(counter_->localScale(), Vec3(1.0f));
    // Counts the tweens of the whole engine, so this shows that loading the scene started none.
    EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(AuthoredTweens, PlayRunsEveryTweenWithTheIdAndNoOther) {
    // Halfway through the 0.5 seconds the move is at 1 + 2 * 0.5 = 2 and the rotation at 90 * 0.5
    // = 45 degrees.
    animation_->play("Slide");
    simulate(0.25f);
    EXPECT_NEAR(counter_->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(counter_->eulerAngles().y, 45.0f, 0.01f);
    EXPECT_EQ(counter_->localScale(), Vec3(1.0f));
    // An id that no entry has is no error and starts nothing; the count of 2 is the pair of
    // "Slide" tweens.
    animation_->play("Nothing");
    EXPECT_EQ(engine().tweens().count(), 2u);
}

TEST_F(AuthoredTweens, RestartRunsFromTheBeginning) {
    animation_->restart("ChangeInAmount");
    // Half of the duration takes the scale half of the way from 1 to 1.5, which is 1.25.
    simulate(0.25f);
    EXPECT_NEAR(counter_->localScale().x, 1.25f, 1e-4f);

    animation_->restart("ChangeInAmount");
    EXPECT_FLOAT_EQ(counter_->localScale().x, 1.0f) << "back at the beginning at once";
    simulate(0.25f);
    EXPECT_NEAR(counter_->localScale().x, 1.25f, 1e-4f);
    // With the 0.25 seconds already run this makes 0.75, beyond the duration of 0.5, so the scale
    // has to stop at the end value.
    simulate(0.5f);
    EXPECT_FLOAT_EQ(counter_->localScale().x, 1.5f);

    animation_->restart("ChangeInAmount");
    EXPECT_FLOAT_EQ(counter_->localScale().x, 1.0f) << "a finished tween restarts too";
}

TEST_F(AuthoredTweens, ARestartedRelativeMoveDoesNotDrift) {
    animation_->play("Slide");
    simulate(0.6f);
    EXPECT_FLOAT_EQ(counter_->position().x, 3.0f);
    // The object now stands at 3. If the restart took that as its origin, the relative move would
    // end at 5 instead of 3.
    animation_->restart("Slide");
    simulate(0.6f);
    EXPECT_FLOAT_EQ(counter_->position().x, 3.0f);
    animation_->play("Slide");
    simulate(0.6f);
    EXPECT_FLOAT_EQ(counter_->position().x, 3.0f) << "playing a finished tween replays it";
}

TEST_F(AuthoredTweens, PauseHoldsEveryTweenAndPlayResumes) {
    animation_->play("ChangeInAmount");
    animation_->play("Slide");
    simulate(0.25f);
    // Takes no id, so it holds the scale and the slide together, while the play call further down
    // wakes only one of them.
    animation_->pause();
    simulate(0.5f);
    EXPECT_NEAR(counter_->localScale().x, 1.25f, 1e-4f);
    EXPECT_NEAR(counter_->position().x, 2.0f, 1e-4f);
    // The slide goes on from its halfway point and does not begin again: the remaining 0.25
    // seconds take x from 2 to 3.
    animation_->play("Slide");
    simulate(0.25f);
    EXPECT_NEAR(counter_->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(counter_->localScale().x, 1.25f, 1e-4f) << "only the played id resumes";
}

TEST_F(AuthoredTweens, FromModeJumpsAtOnceAndReturnsToTheStartingPosition) {
    animation_->play("Drop");
    // In from mode the value is where the tween starts. After the delay of 0.25 and one loop of
    // 0.5 seconds, y has run from 10 to 0; the second yoyo loop then takes it back to 10.
    EXPECT_FLOAT_EQ(counter_->position().y, 10.0f) << "a from-tween jumps before its delay";
    simulate(0.75f);
    EXPECT_NEAR(counter_->position().y, 0.0f, 1e-3f);
    simulate(0.6f);
    EXPECT_FLOAT_EQ(counter_->position().y, 10.0f) << "the yoyo loop runs back to the start";
}

TEST_F(AuthoredTweens, DestroyingTheObjectDropsItsTweens) {
    animation_->play("Slide");
    engine().world().destroy(counter_->gameObject());
    // Gives the engine time to notice that the target is gone and drop both "Slide" tweens.
    simulate(0.1f);
    EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(AuthoredTweens, ACopyCarriesTheTweensAndPlaysThemOnItself) {
    GameObject* copy = engine().scenes().instantiate(counter_->gameObject());
    auto* copied = copy->getComponent<TweenAnimation>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->tweens.size(), animation_->tweens.size());
    // Entries 1 and 3 are checked for fields that differ from the other entries, which a copy made
    // of defaults would lose.
    EXPECT_EQ(copied->tweens[1].relative, true);
    EXPECT_EQ(copied->tweens[3].loopType, LoopType::Yoyo);
    copied->play("ChangeInAmount");
    simulate(0.6f);
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, 1.5f);
    // The source keeps its scale, so the copied tween acts on the copy's own transform.
    EXPECT_EQ(counter_->localScale(), Vec3(1.0f));
}

namespace {

// One faulty tween. The tween text is pasted as it stands into a scene's tweens array, so it may
// be any JSON value, even a bare 3. Each expected part has to occur somewhere in the error
// message.
struct BadTween {
    const char* what;
    const char* tween;
    std::vector<std::string> expected;
};

// Each entry has one fault, so the message can only be about that one. The first string also
// becomes the test's name, so it must be unique and use only letters, digits, spaces and hyphens.
const std::vector<BadTween> badTweens = {
    {"not an object", R"(3)", {"/objects/0/components/0/tweens", "an \"id\" string"}},
    {"unknown key",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1], "duration": 1, "eas": "linear"})",
     {"not \"eas\"", "tween \"A\""}},
    {"unknown ease",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1], "duration": 1, "ease": "fast"})",
     {"an ease name", "not \"fast\"", "\"ease\" of tween \"A\""}},
    {"unknown animation",
     R"({"id": "A", "animation": "wobble", "value": [1, 1, 1], "duration": 1})",
     {"not \"wobble\"", "\"animation\" of tween \"A\""}},
    {"missing duration",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1]})",
     {"a key \"duration\" in tween \"A\""}},
    {"wrong value type",
     R"({"id": "A", "animation": "scale", "value": 2, "duration": 1})",
     {"an array of 3 numbers as \"value\" of tween \"A\""}},
    {"negative duration",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1], "duration": -1})",
     {"0 seconds or more as \"duration\" of tween \"A\""}},
    {"zero loops",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1], "duration": 1, "loops": 0})",
     {"\"loops\" of tween \"A\""}},
    {"from-mode punch",
     R"({"id": "A", "animation": "punchScale", "value": [1, 1, 1], "duration": 1, "from": true})",
     {"\"from\" of tween \"A\""}},
    {"relative scale",
     R"({"id": "A", "animation": "scale", "value": [1, 1, 1], "duration": 1, "relative": true})",
     {"only moves are relative"}},
    {"fade to a colour",
     R"({"id": "A", "animation": "fade", "value": [1, 1, 1, 1], "duration": 1})",
     {"a number as \"value\" of tween \"A\""}},
    {"fade past one",
     R"({"id": "A", "animation": "fade", "value": 2, "duration": 1})",
     {"an alpha in [0, 1]", "\"value\" of tween \"A\""}},
    {"colour of three numbers",
     R"({"id": "A", "animation": "color", "value": [1, 0, 0], "duration": 1})",
     {"an array of 4 numbers as \"value\" of tween \"A\""}},
    {"unknown completion method",
     R"({"id": "A", "animation": "fade", "value": 0, "duration": 1, "onComplete": [
         {"target": {"ref": "a", "component": "TweenAnimation"}, "method": "vanish"}]})",
     {"it has no method \"vanish\"", "\"onComplete\" of tween \"A\""}},
    {"destroy flag not a flag",
     R"({"id": "A", "animation": "fade", "value": 0, "duration": 1, "destroyOnComplete": 1})",
     {"true or false as \"destroyOnComplete\" of tween \"A\""}},
};

// Combines the engine fixture with GoogleTest's parameter interface, so that each entry of the
// table runs as a test with its own engine.
class BadTweenInput : public SceneFixture, public ::testing::WithParamInterface<BadTween> {};

} // namespace

TEST_P(BadTweenInput, IsRefusedWithAMessageNamingTheTweenAndTheKey) {
    const BadTween& bad = GetParam();
    start(
        {{"scenes/bad.json",
          std::string(
              R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "TweenAnimation", "tweens": [)") +
              bad.tween + "]}]}]}"}});
    try {
        engine().scenes().open(0);
        // Reached only if opening throws nothing. An exception of a type other than SceneError is
        // not caught here and fails the test too.
        FAIL() << bad.what << ": the scene loaded";
    } catch (const SceneError& error) {
        std::string message = error.what();
        // Required for each case whatever the fault, so the reader of the message learns which
        // field of which component to look at.
        EXPECT_NE(message.find("field \"tweens\" of TweenAnimation"), std::string::npos) << message;
        for (const std::string& part : bad.expected)
            EXPECT_NE(message.find(part), std::string::npos)
                << bad.what << ": \"" << part << "\" not in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTweenInput, ::testing::ValuesIn(badTweens),
                         [](const ::testing::TestParamInfo<BadTween>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "from-mode punch" becomes "from_mode_punch".
                             std::string name = param.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

namespace {

// A stand-in for the game's components that authored tweens call when they end.
class Listener : public Component {
public:
    DECLARE_COMPONENT()

    void heard(const std::string& what) { calls.push_back(what); }

    // Keeps calls in the order they arrive, repeats included, so the tests can check both order
    // and number.
    std::vector<std::string> calls;
};

// The static local is built on the first call and shared afterwards, so the reference stays valid.
// The name given to method is the one the scene text uses to call heard.
const ComponentKind& Listener::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Listener>("Listener").method("heard", &Listener::heard);
    return kind;
}

// The objects differ in what a tween can colour: an Image, a Text, a MeshRenderer and, on "Bare",
// nothing. "FadeOut" has two completion calls so that their order can be seen, and only it
// destroys its object.
const char* fadingScene = R"({"objects": [
    {"id": "listener", "name": "Listener", "components": [{"type": "Listener"}]},
    {"id": "notice", "name": "Notice", "components": [{"type": "Image"},
      {"type": "TweenAnimation", "tweens": [
        {"id": "FadeOut", "animation": "fade", "value": 0, "duration": 0.25, "ease": "linear",
         "destroyOnComplete": true, "onComplete": [
           {"target": {"ref": "listener", "component": "Listener"}, "method": "heard",
            "argument": "faded"},
           {"target": {"ref": "listener", "component": "Listener"}, "method": "heard",
            "argument": "gone"}]},
        {"id": "Tint", "animation": "color", "value": [1, 0, 0, 0.5], "duration": 0.25,
         "onComplete": [{"target": {"ref": "listener", "component": "Listener"},
                         "method": "heard", "argument": "tinted"}]}]}]},
    {"id": "label", "name": "Label", "components": [{"type": "Text"},
      {"type": "TweenAnimation", "tweens": [
        {"id": "Dim", "animation": "fade", "value": 0.5, "duration": 0.25}]}]},
    {"id": "ball", "name": "Ball", "components": [{"type": "MeshRenderer"},
      {"type": "TweenAnimation", "tweens": [
        {"id": "Glow", "animation": "color", "value": [0, 1, 0, 1], "duration": 0.25,
         "property": "_Tint"}]}]},
    {"id": "bare", "name": "Bare", "components": [
      {"type": "TweenAnimation", "tweens": [
        {"id": "Dim", "animation": "fade", "value": 0, "duration": 0.25}]}]}
]})";

class AuthoredFades : public SceneFixture {
protected:
    // The Listener kind has to be registered before the scene opens, because the scene text
    // contains a component of that type.
    void SetUp() override {
        start({{"scenes/fading.json", fadingScene}});
        engine().kinds().add(Listener::staticKind());
        engine().scenes().open(0);
    }
    // Looks the object up on each call, so the tests hold no pointer to it across simulated time.
    Listener& listener() { return *engine().world().find("Listener")->getComponent<Listener>(); }
    TweenAnimation& animation(const char* object) {
        return *engine().world().find(object)->getComponent<TweenAnimation>();
    }
};

} // namespace

TEST_F(AuthoredFades, AFadeCallsItsMethodsInOrderAndDestroysItsObjectWhenItEnds) {
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, which
    // a plain pointer could not.
    Ref<GameObject> notice(engine().world().find("Notice"));
    animation("Notice").play("FadeOut");
    simulate(0.2f);
    EXPECT_TRUE(listener().calls.empty());
    // After 0.2 of 0.25 seconds, 80 percent of the fade from 1 to 0 is done, which leaves an alpha
    // of 0.2.
    EXPECT_NEAR(notice->getComponent<Image>()->color.a, 0.2f, 1e-4f);
    simulate(0.05f);
    EXPECT_EQ(listener().calls, (std::vector<std::string>{"faded", "gone"}));
    EXPECT_FALSE(notice);
    // Runs well past the end to show that the completion calls are not made a second time.
    simulate(0.5f);
    EXPECT_EQ(listener().calls.size(), 2u);
}

TEST_F(AuthoredFades, TweensColourTheObjectsImageTextOrRenderer) {
    animation("Notice").play("Tint");
    animation("Label").play("Dim");
    animation("Ball").play("Glow");
    simulate(0.3f);
    EXPECT_EQ(engine().world().find("Notice")->getComponent<Image>()->color, (Rgba{1, 0, 0, 0.5f}));
    // A fade changes only the alpha. The three 0.2 values are the colour the Text has without any
    // being set in the scene.
    EXPECT_EQ(engine().world().find("Label")->getComponent<Text>()->color,
              (Rgba{0.2f, 0.2f, 0.2f, 0.5f}));
    // The renderer's tint is read back from its property block, under the property name that the
    // scene gives for the tween.
    MaterialPropertyBlock block;
    engine().world().find("Ball")->getComponent<MeshRenderer>()->getPropertyBlock(block, 0);
    EXPECT_EQ(block.getColor("_Tint"), (Rgba{0, 1, 0, 1}));
    EXPECT_EQ(listener().calls, (std::vector<std::string>{"tinted"}));
    EXPECT_TRUE(engine().world().find("Notice")) << "only tweens that say so destroy their object";
}

TEST_F(AuthoredFades, EachCompletionOfARestartedTweenCallsItsMethodsAgain) {
    animation("Notice").play("Tint");
    simulate(0.3f);
    animation("Notice").restart("Tint");
    simulate(0.3f);
    EXPECT_EQ(listener().calls, (std::vector<std::string>{"tinted", "tinted"}));
}

TEST_F(AuthoredFades, AFadeOnAnObjectWithoutAGraphicIsAnErrorNamingIt) {
    animation("Bare").play("Dim");
    simulate(0.3f);
    // The faulty tween is reported through the log and not by an exception, and only once although
    // several frames pass.
    ASSERT_EQ(engine().log().count(Log::Level::Error), 1u);
    const std::string& message = engine().log().entries().back().message;
    EXPECT_NE(message.find("\"Bare\""), std::string::npos) << message;
    EXPECT_NE(message.find("tween \"Dim\""), std::string::npos) << message;
    EXPECT_NE(message.find("an Image, a Text or a MeshRenderer"), std::string::npos) << message;
}

TEST_F(AuthoredFades, ACopyFadesAndDestroysItselfAndCallsTheSameListener) {
    GameObject* copy = engine().scenes().instantiate(*engine().world().find("Notice"));
    // Taken before the fade ends, because the raw pointer is of no use once the copy has destroyed
    // itself.
    Ref<GameObject> copied(copy);
    copy->getComponent<TweenAnimation>()->play("FadeOut");
    simulate(0.3f);
    EXPECT_FALSE(copied);
    ASSERT_NE(engine().world().find("Notice"), nullptr);
    EXPECT_EQ(engine().world().find("Notice")->getComponent<Image>()->color.a, 1.0f);
    // The listener lies outside the copied object, so the copy's calls still go to the one in the
    // scene.
    EXPECT_EQ(listener().calls, (std::vector<std::string>{"faded", "gone"}));
}

TEST_F(AuthoredFades, DestroyingTheObjectMidFadeCallsNothing) {
    animation("Notice").play("FadeOut");
    simulate(0.1f);
    engine().world().destroy(*engine().world().find("Notice"));
    // Passes the moment when the fade would have ended, so a completion call that outlived the
    // object would show up here.
    simulate(0.5f);
    EXPECT_TRUE(listener().calls.empty());
    EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(SceneFixture, AutoPlayTweensRunOnTheFirstFrameOfEachCopy) {
    start({{"scenes/popup.json", R"({"objects": [
        {"id": "popUp", "name": "PopUp", "active": false,
         "components": [{"type": "TweenAnimation", "tweens": [
            {"id": "Rise", "animation": "move", "value": [0, 2, 0], "duration": 0.5,
             "ease": "linear", "relative": true, "destroyOnComplete": true, "autoPlay": true},
            {"id": "Pulse", "animation": "scale", "value": [2, 2, 2], "duration": 0.5}]}]}
    ]})"}});
    engine().scenes().open(0);
    GameObject& popUp = *engine().world().roots().front();
    // As long as the whole tween, so an inactive object that did run it would already have moved
    // or be gone.
    simulate(0.5f);
    EXPECT_EQ(popUp.transform().position(), Vec3(0.0f)) << "the inactive template waits";
    GameObject* copy = engine().scenes().instantiate(popUp, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // The template is inactive, so its copy has to be switched on before its automatic tween can
    // run.
    copy->setActive(true);
    // Half of the duration gives half of the relative move, 2 * 0.5 = 1, upwards from the copy's
    // own position.
    simulate(0.25f);
    EXPECT_NEAR(copy->transform().position().y, 1.0f, 0.05f);
    EXPECT_EQ(copy->transform().localScale(), Vec3(1.0f)) << "only the autoPlay tweens run";
    Ref<GameObject> kept(copy);
    simulate(0.3f);
    EXPECT_FALSE(kept) << "the copy removed itself";
    // The template is the only root left, so the destruction hit the copy and not its source.
    EXPECT_EQ(engine().world().roots().size(), 1u);
}

TEST_F(SceneFixture, ACopiedTweenHoldsWhatReadingItBackWouldAndIsRefusedWhereReadingIsRefused) {
    start({{"scenes/empty.json", R"({"objects": []})"}});
    engine().scenes().open(0);
    GameObject* original = engine().world().createObject("Template");
    auto* animation = original->addComponent<TweenAnimation>();
    TweenAnimation::Entry fade;
    fade.id = "Dim";
    fade.animation = TweenAnimation::Animation::Fade;
    fade.alpha = 0.25f;
    // A fade takes its target from alpha and has no use for this vector. It is set to show that
    // the copy holds what a file would, where a copy member by member would bring the 7 along.
    fade.value = Vec3(7.0f);
    fade.delay = 0.5f;
    animation->tweens = {fade};

    // The reference points into the new component, which the scene keeps, so it stays valid after
    // this statement.
    const TweenAnimation::Entry& copied = engine()
                                              .scenes()
                                              .instantiate(*original, nullptr)
                                              ->getComponent<TweenAnimation>()
                                              ->tweens.at(0);
    EXPECT_EQ(copied.id, "Dim");
    EXPECT_EQ(copied.alpha, 0.25f);
    EXPECT_EQ(copied.delay, 0.5f);
    EXPECT_EQ(copied.value, Vec3(0.0f)) << "a fade's file holds no move or scale value";

    // Set directly from code, so the check made when a scene file is read has not seen it, and
    // copying has to refuse it with the same message.
    animation->tweens[0].duration = -1.0f;
    size_t roots = engine().world().roots().size();
    try {
        engine().scenes().instantiate(*original, nullptr);
        // Records the failure without leaving the test, so the count of roots below is still
        // checked.
        ADD_FAILURE() << "a negative duration was copied";
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("expected 0 seconds or more as \"duration\" of tween \"Dim\""),
                  std::string::npos)
            << error.what();
    }
    // A refused copy must not leave a half-built object in the world.
    EXPECT_EQ(engine().world().roots().size(), roots);
}
