// The demo's UI panel: views cycle with the camera moving between them, slicing toggles on
// every controller and puts the bodies back, class names are highlighted, scenes load by name.

#include "demo/DemoFixture.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Button.h"
#include "slicer/SlicerComponent.h"
#include "slicer/SlicerController.h"
#include "support/ExpectNear.h"

#include <gmock/gmock.h>

namespace {

class UIControllerTest : public DemoFixture {
protected:
    Transform& camera() { return Camera::main()->transform(); }
    // Finds one of demoScene()'s "View 0" to "View 2" objects; the index is the same as the
    // position in threeViews().
    Transform& view(int index) {
        return engine().world().find("View " + std::to_string(index))->transform();
    }
    Text& text(const std::string& name) {
        return *engine().world().find(name)->getComponent<Text>();
    }
    // Full width of the mesh in its own units: the bounds hold half sizes, hence the doubling.
    // Transforms are left out, which does no harm while the models have scale 1. The unit cube
    // gives 1, and 2 under a Size of 2.
    float renderedWidth(const std::string& model) {
        return engine()
                   .world()
                   .find(model)
                   ->getComponent<MeshFilter>()
                   ->sharedMesh()
                   ->bounds()
                   .extents.x *
               2.0f;
    }
};

TEST_F(UIControllerTest, ThreeViewsPressedFourTimesEndOnViewOneWithTheCameraOnIt) {
    start({{"demo", demoScene("Views", threeViews())}});
    std::vector<int> visited;
    for (int press = 0; press < 4; ++press) {
        click(nextViewPoint);
        // Half a second outlasts the move, so the button takes presses again before the next
        // round.
        simulate(0.5f);
        visited.push_back(controller().CurrentCameraPosition());
    }
    // The index wraps after the last view: from 0 the four presses lead to 1, 2, 0 and 1.
    EXPECT_THAT(visited, ::testing::ElementsAre(1, 2, 0, 1));
    EXPECT_EQ(camera().position(), view(1).position());
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of the components.
    EXPECT_NEAR(std::abs(glm::dot(camera().rotation(), view(1).rotation())), 1.0f, 1e-6f);
    // The scene's description comes first, then a blank line, then the text of the view reached.
    EXPECT_EQ(text("Description").text, "Views\n\nsecond");
}

TEST_F(UIControllerTest, PressesDuringTheMoveAreIgnored) {
    start({{"demo", demoScene("Views", threeViews())}});
    Vec3 start = camera().position();
    click(nextViewPoint);
    // The click has run two frames, so the move is under way and the button is switched off until
    // it ends.
    EXPECT_FALSE(engine().world().find("Next View")->getComponent<Button>()->enabled());
    EXPECT_NE(camera().position(), start) << "moving towards view 1";
    EXPECT_NE(camera().position(), view(1).position()) << "not there yet";
    click(nextViewPoint);
    click(nextViewPoint);
    // The index changes at the press, not on arrival. Had the two extra presses counted, it would
    // have gone on through 2 to 0.
    EXPECT_EQ(controller().CurrentCameraPosition(), 1);
    simulate(0.5f);
    EXPECT_EQ(controller().CurrentCameraPosition(), 1);
    EXPECT_EQ(camera().position(), view(1).position());
    EXPECT_TRUE(engine().world().find("Next View")->getComponent<Button>()->enabled());
}

TEST_F(UIControllerTest, TheMoveTakesAQuarterOfASecond) {
    start({{"demo", demoScene("Views", threeViews())}});
    click(nextViewPoint);
    // The checks lie on both sides of 0.25 s: 0.2 s and the click's two frames fall short of it,
    // and another 0.1 s goes past it.
    simulate(0.2f);
    EXPECT_NE(camera().position(), view(1).position());
    simulate(0.1f);
    EXPECT_EQ(camera().position(), view(1).position());
}

TEST_F(UIControllerTest, WithoutViewsTheNextViewButtonIsHidden) {
    start({{"demo", demoScene("No views", "")}});
    // The button is reached through its parent, and activeSelf() reads the button's own switch, so
    // the check does not depend on whether the panel is active.
    EXPECT_FALSE(
        engine().world().find("Panel")->transform().find("Next View")->gameObject().activeSelf());
    // With no view text to add, the description stands alone without the blank line.
    EXPECT_EQ(text("Description").text, "No views");
}

TEST_F(UIControllerTest, TheWheelDolliesTheCameraAlongItsViewAxis) {
    start({{"demo", demoScene("Views", threeViews())}});
    Vec3 start = camera().position();
    engine().input().scrollWheel({0.0f, 4.0f});
    engine().step(frame);
    // A wheel value of 4 moves the camera 2 units, so one unit of scroll is half a unit of
    // distance.
    expectNear(camera().position(), start + camera().forward() * 2.0f);
}

TEST_F(UIControllerTest, TogglingOnceShowsEveryModelUnslicedAndRelabelsTheButton) {
    start({{"demo", demoScene("Toggle", threeViews())}});
    // One frame lets the slicer shape the meshes before their widths are read.
    engine().step(frame);
    EXPECT_EQ(text("Toggle Label").text, "Disable Slicing");
    // The scene's pattern "{0}: {1}" is filled with the button's label and a sentence for the
    // current state, so label and hint have to change together.
    EXPECT_EQ(text("Hint").text, "Disable Slicing: When the slicer is enabled you can see the "
                                 "effects the slicer has on Game Objects.");
    EXPECT_FLOAT_EQ(renderedWidth("Wide Model"), 2.0f);
    click(togglePoint);
    // The toggle changes the state at the click; this further frame lets the meshes catch up
    // before the width is measured.
    engine().step(frame);
    EXPECT_FALSE(controller().ToggleSlicingState());
    EXPECT_EQ(text("Toggle Label").text, "Enable Slicing");
    EXPECT_EQ(text("Hint").text, "Enable Slicing: When the slicer is disabled you can see the "
                                 "Game Objects in their unsliced state.");
    EXPECT_FLOAT_EQ(renderedWidth("Wide Model"), 1.0f);
}

TEST_F(UIControllerTest, TogglingTwiceLeavesEveryControllerEnabledAndEveryBodyAtItsStartAtRest) {
    start({{"demo", demoScene("Toggle", threeViews())}});
    RigidBody& ball = *engine().world().find("Ball")->getComponent<RigidBody>();
    // The start is noted before any simulation, since the ball begins to fall with the first
    // steps.
    Vec3 startPosition = ball.transform().position();
    Quat startRotation = ball.transform().rotation();
    simulate(0.5f);
    click(togglePoint);
    simulate(0.5f);
    // Guards the test itself: if the ball had not moved, finding it at its start later would prove
    // nothing.
    ASSERT_NE(ball.transform().position(), startPosition) << "the ball fell meanwhile";
    click(togglePoint);

    EXPECT_TRUE(controller().ToggleSlicingState());
    std::vector<SlicerController*> controllers;
    engine().world().findComponents(controllers);
    ASSERT_EQ(controllers.size(), 2u);
    for (SlicerController* slicer : controllers) {
        // Wide has a mesh and a collider slicer, Tall only a mesh slicer. Every component has to
        // be switched back on, not just the first of each controller.
        for (const Ref<SlicerComponent>& component : *slicer->SlicerComponents())
            EXPECT_TRUE(component->SlicingEnabled()) << slicer->gameObject().name();
    }
    // Read straight after the click, because another step would let gravity move the ball away
    // from its start and give it speed.
    EXPECT_EQ(ball.transform().position(), startPosition);
    EXPECT_NEAR(std::abs(glm::dot(ball.transform().rotation(), startRotation)), 1.0f, 1e-6f);
    EXPECT_EQ(ball.velocity(), Vec3(0.0f));
    EXPECT_EQ(ball.angularVelocity(), Vec3(0.0f));
    engine().step(frame);
    EXPECT_FLOAT_EQ(renderedWidth("Wide Model"), 2.0f);
    EXPECT_FLOAT_EQ(engine().world()
                            .find("Tall Model")
                            ->getComponent<MeshFilter>()
                            ->sharedMesh()
                            ->bounds()
                            .extents.y *
                        2.0f,
                    3.0f);
    EXPECT_EQ(text("Toggle Label").text, "Disable Slicing");
}

TEST_F(UIControllerTest, OnlyActiveBodiesAreTrackedAndADestroyedOneIsSkipped) {
    start({{"demo", demoScene("Toggle", threeViews())}});
    // The template carries a body too, but it is inactive when the panel gathers the bodies.
    ASSERT_EQ(controller().TrackedPhysicsObjects().size(), 1u) << "the ball, not the template";
    engine().world().destroy(*engine().world().find("Ball"));
    engine().step(frame);
    controller().ToggleSlicing();
    // The destroyed ball's entry stays in the list with an empty Body reference. Toggling has to
    // pass over such entries and still finish, as the changed state shows.
    EXPECT_FALSE(controller().TrackedPhysicsObjects()[0].Body);
    EXPECT_FALSE(controller().ToggleSlicingState());
}

// The description box after loading, for a description naming slicer classes.
struct Highlight {
    std::string description;
    std::string shown;
};

class HighlightTest : public UIControllerTest, public ::testing::WithParamInterface<Highlight> {};

// The scene gets no views, so the box holds the description alone and can be compared whole.
TEST_P(HighlightTest, ClassNamesGoBetweenColourTagsAsWords) {
    start({{"demo", demoScene(GetParam().description, "")}});
    EXPECT_EQ(text("Description").text, GetParam().shown);
}

// Names are taken one after another over the whole text, each later one also seeing the tags
// already put in. A name found is split into its words, and a plural s stays inside the tags.
INSTANTIATE_TEST_SUITE_P(
    Names, HighlightTest,
    ::testing::Values(
        Highlight{"Add a SlicerIgnore.", "Add a <color=navy>Slicer Ignore</color>."},
        // Details comes before MeshDetails, so only Details is taken.
        Highlight{"One MeshDetails record", "One Mesh<color=navy>Details</color> record"},
        Highlight{"Two SlicerControllers nest", "Two <color=navy>Slicer Controllers</color> nest"},
        // SliceModifier comes first and takes the end; SlicerController then takes the rest.
        Highlight{"SlicerControllerSliceModifier",
                  "<color=navy>Slicer Controller</color><color=navy>Slice Modifier</color>"},
        // Details, met later, still matches the word inside the highlighted name.
        Highlight{"the BoxColliderDetails and a MeshSlicerComponent",
                  "the <color=navy>Box Collider <color=navy>Details</color></color> and a "
                  "<color=navy>Mesh Slicer Component</color>"},
        Highlight{"No class named here", "No class named here"}));

TEST_F(UIControllerTest, AViewsTextIsHighlightedToo) {
    // The view has a text but no transform, and the text must appear all the same. It is
    // highlighted like the description, and a blank line separates the two.
    start({{"demo",
            demoScene("A SlicerIgnore",
                      R"({"ViewTransform": null, "ViewText": "and a ScaleSliceModifier"})")}});
    EXPECT_EQ(text("Description").text, "A <color=navy>Slicer Ignore</color>\n\nand a "
                                        "<color=navy>Scale Slice Modifier</color>");
}

TEST_F(UIControllerTest, AnEmptySceneNameIsLoggedAndLoadsNothing) {
    // The second scene is there so that a wrong load would show up as a change of the scene's
    // name.
    start({{"demo", demoScene("Here", threeViews())}, {"other", R"({"objects": []})"}});
    click(emptySceneButtonPoint);
    engine().step(frame);
    EXPECT_EQ(engine().scenes().name(), "demo");
    ASSERT_EQ(engine().log().count(Log::Level::Error), 1u);
    EXPECT_EQ(engine().log().entries().back().message, "sceneName not supplied");
}

TEST_F(UIControllerTest, ASceneButtonLoadsTheSceneItNames) {
    start({{"demo", demoScene("Here", threeViews())}, {"other", R"({"objects": []})"}});
    // The two frames of the click are enough for the load. The new scene has no objects, so
    // controller() must not be called after this.
    click(previousSceneButtonPoint);
    EXPECT_EQ(engine().scenes().name(), "other");
    EXPECT_EQ(engine().log().count(Log::Level::Error), 0u);
}

} // namespace
