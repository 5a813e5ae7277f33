// The slicer controller: when it updates (first frame, refresh requests, immediate refreshes),
// when its change hash lets it slice and modify, in which order its components run, and which
// part of its hierarchy it reaches past nested controllers and ignore markers.

#include "platform/core/ComponentKind.h"
#include "platform/render/MeshFilter.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/FinalizedSlicedMesh.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerIgnore.h"
#include "slicer/SlicerRuntimeFixture.h"
#include "slicer/modifiers/SliceModifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

/// Counts the controller's calls.
class CountingModifier : public SliceModifier {
public:
    DECLARE_COMPONENT()

    SliceHash GatherDetails() override {
        // The base details go back unchanged, so the count does not reach the hash and cannot
        // itself cause a new slice.
        ++gathers;
        return SliceModifier::GatherDetails();
    }
    void Modify(Vec3, Transform&, const Aabb&, const Aabb&) override { ++modifies; }
    // Removes the component itself, so a test that finalizes must not read counter afterwards.
    void FinalizeSlicing() override { SlicerController::SafeDestroy(*this); }

    int gathers = 0;
    int modifies = 0;
};

const ComponentKind& CountingModifier::staticKind() {
    static const ComponentKind kind = ComponentKind::define<CountingModifier>("CountingModifier")
                                          .base(SliceModifier::staticKind());
    return kind;
}

// The model that the tests start from: a box from -1 to 1, so extents of 1, under a controller of
// Size {2, 1, 1}. The sliced x extent therefore equals Size.x, which is where the expected 2 and 3
// come from. No frame runs in the constructor, so each test still has the controller's first
// update ahead of it.
class SlicerControllerTest : public SlicerRuntimeFixture {
protected:
    explicit SlicerControllerTest(std::optional<std::string> settings = std::nullopt,
                                  bool playing = true)
        : SlicerRuntimeFixture(std::move(settings), playing) {
        root = controller("Blade", {2, 1, 1});
        source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
        model = shown("Model", &root->transform(), source);
        counter = object("Counted", &root->transform())->addComponent<CountingModifier>();
    }

    // Asks the filter each time, because slicing shows a copy in place of source: before the first
    // slice this returns source itself, afterwards the copy.
    Mesh* sliced() { return model->getComponent<MeshFilter>()->sharedMesh(); }

    SlicerController* root = nullptr;
    Mesh* source = nullptr;
    GameObject* model = nullptr;
    CountingModifier* counter = nullptr;
};

class FinalizeOnStartTest : public SlicerControllerTest,
                            public ::testing::WithParamInterface<bool> {
protected:
    FinalizeOnStartTest() : SlicerControllerTest(R"({"FinalizeOnStart": true})", GetParam()) {}
};

} // namespace

// The first frame gathers without being asked. The three requests then collapse into one gather in
// the next frame, and the two frames after it add none: 1 + 1 = 2.
TEST_F(SlicerControllerTest, FirstFrameUpdatesAndSeveralRefreshesMakeOneUpdate) {
    frame();
    EXPECT_EQ(counter->gathers, 1);
    root->RefreshSlice();
    root->RefreshSlice();
    root->RefreshSlice();
    frame(3);
    EXPECT_EQ(counter->gathers, 2);
}

// Gathering and slicing are counted apart: the first frame and ten requested ones gather 11 times,
// but the hash stays equal, so Modify ran only in the first. An unchanged version shows that the
// mesh was not written again either.
TEST_F(SlicerControllerTest, SameSizeWrittenEveryFrameWithARefreshSlicesOnce) {
    frame();
    uint64_t uploads = sliced()->version();
    for (int i = 0; i < 10; ++i) {
        root->Size = {2, 1, 1};
        root->RefreshSlice();
        frame();
    }
    EXPECT_EQ(counter->gathers, 11);
    EXPECT_EQ(counter->modifies, 1);
    EXPECT_EQ(sliced()->version(), uploads);

    root->Size = {3, 1, 1};
    root->RefreshSlice();
    frame();
    EXPECT_EQ(counter->modifies, 2);
    EXPECT_EQ(sliced()->bounds().extents.x, 3.0f);
}

TEST_F(SlicerControllerTest, SizeWrittenWithoutARefreshWaits) {
    frame();
    root->Size = {3, 1, 1};
    frame(3);
    EXPECT_EQ(sliced()->bounds().extents.x, 2.0f);
}

// Disabling suppresses even the first-frame update. The immediate refresh does its work inside the
// call, so the results are checked with no frame in between.
TEST_F(SlicerControllerTest, ImmediateRefreshRunsOnADisabledController) {
    root->setEnabled(false);
    frame();
    EXPECT_EQ(counter->gathers, 0);
    root->RefreshSliceImmediate();
    EXPECT_EQ(counter->gathers, 1);
    EXPECT_EQ(sliced()->bounds().extents.x, 2.0f);
}

// The sliced box spans -2 to 2 on x; the offset slides it to -1.5 to 2.5, so the centre becomes
// 0.5 and the extent remains 2.
TEST_F(SlicerControllerTest, OffsetAloneReslicesAndMovesTheModel) {
    frame();
    root->Offset = {0.5f, 0, 0};
    root->RefreshSlice();
    frame();
    EXPECT_EQ(root->SlicedBounds().center, Vec3(0.5f, 0, 0));
    EXPECT_EQ(counter->modifies, 2) << "Offset is in the hash";
    EXPECT_EQ(sliced()->bounds().center, Vec3(0.5f, 0, 0)) << "every vertex moved by the offset";
    EXPECT_EQ(sliced()->bounds().extents, Vec3(2, 1, 1));

    root->RefreshSlice();
    frame();
    EXPECT_EQ(counter->modifies, 2) << "the same offset again slices nothing";
}

// The controller's place counts in the hash, so Modify runs again. The model is its child and
// moves along, so its vertices come out the same and the version stays.
TEST_F(SlicerControllerTest, MovingTheControllerReslicesButRewritesNoVertices) {
    frame();
    uint64_t uploads = sliced()->version();
    root->transform().setLocalPosition({3, 0, 0});
    root->RefreshSlice();
    frame();
    EXPECT_EQ(counter->modifies, 2);
    EXPECT_EQ(sliced()->version(), uploads);
}

TEST_F(SlicerControllerTest, SlicingComponentBringsItsController) {
    GameObject* bare = object("Bare");
    bare->addComponent<ColliderSlicerComponent>();
    EXPECT_NE(bare->getComponent<SlicerController>(), nullptr);
    EXPECT_EQ(bare->addComponent<ColliderSlicerComponent>(), nullptr) << "one per object";
}

TEST_F(SlicerControllerTest, ColliderSlicersRunBehindTheOthers) {
    // The collider slicer is added first and the mesh slicer after it, and the check on slot 2
    // confirms that the mesh slicer is not there. Its place at the front of the gathered list must
    // then come from the controller.
    SlicerController* other = controller("Other", {1, 1, 1}, {1, 1, 1}, false, true);
    auto* meshes = other->gameObject().addComponent<MeshSlicerComponent>();
    EXPECT_EQ(dynamic_cast<MeshSlicerComponent*>(other->gameObject().components()[2].get()),
              nullptr);
    frame();
    ASSERT_EQ(other->SlicerComponents()->size(), 2u);
    EXPECT_EQ((*other->SlicerComponents())[0].get(), meshes);
}

TEST_F(SlicerControllerTest, WithoutSlicingComponentsNothingIsSlicedButTheHashIsKept) {
    engine().world().destroyImmediate(*root->gameObject().getComponent<MeshSlicerComponent>());
    frame();
    EXPECT_FALSE(root->CompleteBounds());
    EXPECT_EQ(counter->modifies, 0);
    EXPECT_TRUE(root->PreviousHash().IsValid());
}

// SlicerComponents is null until a gather has run, and DisableSlicing then leaves ModifierEnabled
// alone; after the first frame the same call reaches the modifier.
TEST_F(SlicerControllerTest, SwitchesDoNothingBeforeTheFirstGather) {
    EXPECT_EQ(root->SlicerComponents(), nullptr);
    root->DisableSlicing();
    EXPECT_TRUE(counter->ModifierEnabled);
    frame();
    ASSERT_NE(root->SlicerComponents(), nullptr);
    root->DisableSlicing();
    EXPECT_FALSE(counter->ModifierEnabled);
}

// The marker's own object still has its modifier run, but the walk stops beneath it: the deeper
// modifier is not gathered and the mesh below remains source.
TEST_F(SlicerControllerTest, IgnoredSubtreeIsNotSlicedButItsObjectsModifiersAre) {
    GameObject* ignored = object("Ignored", &root->transform());
    ignored->addComponent<SlicerIgnore>();
    auto* ignoredCounter = ignored->addComponent<CountingModifier>();
    GameObject* below = shown("Below", &ignored->transform(), source);
    auto* belowCounter = object("Deeper", &below->transform())->addComponent<CountingModifier>();
    frame();

    EXPECT_EQ(ignoredCounter->modifies, 1);
    EXPECT_EQ(belowCounter->gathers, 0);
    EXPECT_EQ(below->getComponent<MeshFilter>()->sharedMesh(), source);
    EXPECT_EQ(root->SlicerIgnores()->size(), 1u);
}

TEST_F(SlicerControllerTest, NestedControllerSlicesItsSubtreeAndTheOuterOneDrivesItsModifiers) {
    SlicerController* inner =
        controller("Inner", {1, 1, 1}, {1, 1, 1}, true, false, &root->transform(), {5, 0, 0});
    auto* innerCounter = inner->gameObject().addComponent<CountingModifier>();
    GameObject* innerModel = shown("InnerModel", &inner->transform(), source);
    frame();

    EXPECT_EQ(innerCounter->modifies, 1);
    Mesh* innerCopy = innerModel->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(innerCopy, source) << "sliced by the inner controller";
    EXPECT_EQ(innerCopy->bounds().extents, Vec3(1, 1, 1)) << "at the inner controller's size";
    // The outer model ends at x = 1. The inner one sits at 5 with extent 1 and would have pushed
    // the maximum to 6.
    EXPECT_EQ(root->CompleteBounds()->max().x, 1.0f) << "the inner model is not the outer's";
}

TEST_P(FinalizeOnStartTest, FinalizesOnTheFirstFrameOnlyWhilePlaying) {
    bool playing = GetParam();
    // While playing, finalizing destroys the controller and root dangles, so the test asks a Ref,
    // which turns false once its object is gone.
    Ref<SlicerController> controllerRef = root;
    frame();
    EXPECT_EQ(static_cast<bool>(controllerRef), !playing);
    EXPECT_EQ(sliced()->bounds().extents.x, 2.0f);
    EXPECT_EQ(model->getComponent<FinalizedSlicedMesh>() != nullptr, playing);
}

INSTANTIATE_TEST_SUITE_P(PlayingOrEditing, FinalizeOnStartTest, ::testing::Bool(),
                         [](const auto& param) {
                             return std::string(param.param ? "Playing" : "Editing");
                         });
