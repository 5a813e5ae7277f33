// The demo's own sample scenes: each has its views, texts, buttons and thrower, and each shows
// what its description says the slicer does.

#include "demo/DemoFixture.h"
#include "demo/PrefabThrower.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/Button.h"
#include "slicer/SlicerController.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class SampleScenesTest : public DemoFixture {
protected:
    // Looks an object up by name in the scene that is open now, so it can be called again after a
    // scene change.
    GameObject& object(const std::string& name) {
        GameObject* found = engine().world().find(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    // Returns the mesh the filter holds at this moment: the sliced copy while slicing is on, the
    // original otherwise.
    const Mesh& shownMesh(const std::string& name) {
        return *object(name).getComponent<MeshFilter>()->sharedMesh();
    }
};

class EverySampleScene : public SampleScenesTest,
                         public ::testing::WithParamInterface<std::string> {};

// Checks the wiring that the demo's code relies on in each scene file, so a broken reference shows
// up here rather than in a test of behaviour.
TEST_P(EverySampleScene, HasItsViewsTextsButtonsAndThrower) {
    startSampleScene(GetParam());
    engine().step(frame);
    UIController& panel = controller();
    EXPECT_GE(panel.CameraPositionList.size(), 2u);
    for (const CameraPositions& view : panel.CameraPositionList) {
        EXPECT_TRUE(view.ViewTransform);
        EXPECT_FALSE(view.ViewText.empty());
    }
    EXPECT_TRUE(panel.NextViewButton->gameObject().activeInHierarchy());
    EXPECT_NE(panel.DecriptionText->text.find("<color=navy>"), std::string::npos)
        << "the description names slicer classes";
    // Slicing is on after loading, so the label offers to turn it off.
    EXPECT_EQ(panel.ToggleSlicingButtonText->text, "Disable Slicing");
    EXPECT_NE(panel.ToggleSlicingHintText->text.find("Disable Slicing"), std::string::npos);
    for (const char* button : {"prevScene", "nextScene", "toggle", "nextView"})
        EXPECT_TRUE(object(button).getComponent<Button>()) << button;

    std::vector<SlicerController*> controllers;
    engine().world().findComponents(controllers);
    EXPECT_FALSE(controllers.empty());
    std::vector<PrefabThrower*> throwers;
    engine().world().findComponents(throwers);
    ASSERT_EQ(throwers.size(), 1u);
    ASSERT_TRUE(throwers[0]->PrefabToThrow);
    EXPECT_TRUE(throwers[0]->PrefabToThrow->getComponent<RigidBody>());
}

// Reads the engine's log rather than any object, so an error reported by any component during the
// run fails the test.
TEST_P(EverySampleScene, RunsTenSecondsWithoutAnError) {
    startSampleScene(GetParam());
    simulate(10.0f);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Demo, EverySampleScene, ::testing::Values("crate", "frame", "nested"));

TEST_F(SampleScenesTest, TheSceneButtonsGoRoundEverySampleScene) {
    startSampleScene("crate");
    std::vector<std::string> visited;
    for (int press = 0; press < 3; ++press) {
        // The button is looked up on each round because every press opens another scene with its
        // own button.
        object("nextScene").getComponent<Button>()->click();
        engine().step(frame);
        visited.push_back(engine().scenes().name());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"frame", "nested", "crate"}));
    // The third press came back to "crate", the first scene, so going back from here must wrap
    // round to "nested", the last.
    object("prevScene").getComponent<Button>()->click();
    engine().step(frame);
    EXPECT_EQ(engine().scenes().name(), "nested");
}

// Gives the largest u of the first UV channel. The search starts at 0, so a mesh without UVs gives
// 0.
float largestU(const Mesh& mesh) {
    std::vector<Vec2> uvs;
    mesh.getUVs(0, uvs);
    float largest = 0.0f;
    for (Vec2 uv : uvs)
        largest = std::max(largest, uv.x);
    return largest;
}

TEST_F(SampleScenesTest, TheCratesKeepTheirFramesWhileThePanelsStretch) {
    startSampleScene("crate");
    engine().step(frame);
    for (const char* crate : {"Crate (UVs repeated) Model", "Crate (UVs stretched) Model"}) {
        SCOPED_TRACE(crate);
        std::vector<float> xs;
        // Rounding to thousandths merges coordinates that differ only by float error and makes the
        // exact comparison below possible: -1.4000001 becomes -1.4.
        for (Vec3 v : shownMesh(crate).vertices())
            xs.push_back(std::round(v.x * 1000.0f) / 1000.0f);
        // std::unique removes only neighbouring duplicates, so the values must be sorted first.
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        // The frame, 0.1 wide on the unit crate, is still 0.1 wide; the panel between the
        // slice planes at x = +-0.4 went from 0.8 to 2.8.
        EXPECT_EQ(xs, (std::vector<float>{-1.5f, -1.4f, 1.4f, 1.5f}));
    }
}

TEST_F(SampleScenesTest, TheCrateWithSlicedUvsRepeatsItsTextureAndTheOtherStretchesIt) {
    startSampleScene("crate");
    engine().step(frame);
    // The panels' coordinates run from 0.1 to 0.9 on the unit crate; the frames' material has
    // no texture to repeat.
    EXPECT_FLOAT_EQ(largestU(shownMesh("Crate (UVs repeated) Model")), 0.9f * 3.0f);
    // This 1.0 lies above the panels' 0.9, so it comes from the frame's vertices; stretching moves
    // vertices and leaves the coordinates alone.
    EXPECT_FLOAT_EQ(largestU(shownMesh("Crate (UVs stretched) Model")), 1.0f);
    // The floor panel's Size is 4 along x, so its coordinates, ending at 1, repeat up to 4.
    EXPECT_FLOAT_EQ(largestU(shownMesh("Floor Panel Model")), 4.0f);
}

TEST_F(SampleScenesTest, ABallBesideTheUnslicedRingLandsOnTheStretchedFrameOnly) {
    startSampleScene("frame");
    Transform& ball = object("Dropped Ball 2").transform();
    simulate(0.8f);
    EXPECT_GT(ball.position().y, 2.0f) << "caught by the frame's stretched corner";

    // Toggling also puts the bodies back where they started, so the ball falls anew, this time
    // past the ring in its unsliced shape.
    controller().ToggleSlicing();
    simulate(1.2f);
    EXPECT_LT(ball.position().y, 0.5f) << "past the unsliced ring, on the ground";
}

TEST_F(SampleScenesTest, TheTablesPartsFollowTheStretchAndTheIgnoredVaseKeepsItsShape) {
    startSampleScene("nested");
    engine().step(frame);
    // The leg's x of -0.62 lies in the low end band of the top (half-extent 0.7), which moves
    // by 0.7 × (2.4 − 1).
    EXPECT_NEAR(object("Leg 0").transform().localPosition().x, -0.62f - 0.7f * 1.4f, 1e-5f);
    // The cloth is stretched through its transform's scale instead of its mesh: 0.5 × 2.4 = 1.2.
    EXPECT_NEAR(object("Cloth").transform().localScale().x, 0.5f * 2.4f, 1e-5f);
    EXPECT_EQ(shownMesh("Vase").name(), "Sphere") << "not a sliced copy";
    EXPECT_FLOAT_EQ(shownMesh("Vase").bounds().extents.x, 0.5f);
    EXPECT_GT(shownMesh("Drawer Front").bounds().extents.x, 0.5f * 1.5f)
        << "the nested drawer widens with the table";
    // The drawer lies beyond the top's front slice plane, on an object scaled to its size: it
    // moves with the top's front face and stays flush with it.
    auto frontZ = [&](const char* name) {
        // The two meshes sit on objects of different scale, so their front corners can be compared
        // only in world space. The front is the side of lowest z, hence min().
        return object(name).transform().transformPoint(shownMesh(name).bounds().min()).z;
    };
    EXPECT_NEAR(frontZ("Drawer Front"), frontZ("Table Top"), 1e-5f);
}

TEST_F(SampleScenesTest, TogglingTheTableTwiceBringsEveryPartBackToItsSlicedPlace) {
    startSampleScene("nested");
    engine().step(frame);
    Transform& leg = object("Leg 0").transform();
    Transform& cloth = object("Cloth").transform();
    // The width is read through the filter on each call, because toggling can put a different mesh
    // there; a mesh reference kept from before would not show the change.
    auto drawerWidth = [&] {
        return shownMesh("Drawer Front").bounds().extents.x;
    };
    Vec3 slicedLeg = leg.localPosition();
    Vec3 slicedCloth = cloth.localScale();
    float slicedDrawer = drawerWidth();

    controller().ToggleSlicing();
    simulate(0.1f);
    // These are the values from before slicing, so turning it off has to restore transforms as
    // well as meshes.
    EXPECT_FLOAT_EQ(leg.localPosition().x, -0.62f);
    EXPECT_FLOAT_EQ(cloth.localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(drawerWidth(), 0.5f);

    controller().ToggleSlicing();
    simulate(0.1f);
    // Position and scale must match exactly. A slice that started from already sliced values would
    // stretch the table's parts further with each toggle.
    EXPECT_EQ(leg.localPosition(), slicedLeg);
    EXPECT_EQ(cloth.localScale(), slicedCloth);
    EXPECT_FLOAT_EQ(drawerWidth(), slicedDrawer);
}

} // namespace
