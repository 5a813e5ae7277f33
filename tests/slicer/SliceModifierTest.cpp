// Slice modifiers: positions mapped through the slice by their anchors, scales multiplied by the
// controller's Size, nested controllers resized and moved, all remembered so that slicing can be
// switched off and on, finalized, and undone by removing the modifier.

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerRuntimeFixture.h"
#include "slicer/core/HashUtility.h"
#include "slicer/modifiers/PositionSliceModifier.h"
#include "slicer/modifiers/ScaleSliceModifier.h"
#include "slicer/modifiers/SlicerControllerSliceModifier.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Complete bounds centred at the origin with extents 1; Slices 0.5 on x puts the planes at
// x = -0.5 and 0.5.
class SliceModifierTest : public SlicerRuntimeFixture {
protected:
    // Size 2 takes the complete bounds on x from ±1 to ±2. The ends beyond the planes keep their
    // width of 0.5, so the planes move from ±0.5 to ±1.5 and the middle is stretched by 3. An x of
    // 0.75 lies in an end piece and therefore becomes 1.75.
    explicit SliceModifierTest(bool playing = true) : SlicerRuntimeFixture(std::nullopt, playing) {
        root = controller("Outer", {2, 1, 1}, {0.5f, 1, 1});
        shown("Body", &root->transform(), boxMesh({-1, -1, -1}, {1, 1, 1}));
    }

    PositionSliceModifier* positioned(Vec3 at, Vec3 anchor = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
        GameObject* moved = object("Moved", &root->transform(), at);
        moved->transform().setLocalEulerAngles(euler);
        auto* modifier = moved->addComponent<PositionSliceModifier>();
        modifier->Anchor = anchor;
        return modifier;
    }
    ScaleSliceModifier* scaled(Vec3 scale) {
        GameObject* scaledObject = object("Scaled", &root->transform());
        scaledObject->transform().setLocalScale(scale);
        return scaledObject->addComponent<ScaleSliceModifier>();
    }
    /// A nested controller at (0.75, 0, 0) whose model has extents 0.25 about its origin.
    SlicerControllerSliceModifier* nested() {
        SlicerController* inner = controller("Inner", {1, 1, 1}, {1, 1, 1}, true, false,
                                             &root->transform(), {0.75f, 0, 0});
        shown("InnerBody", &inner->transform(), boxMesh(Vec3(-0.25f), Vec3(0.25f), "Inner"));
        return inner->gameObject().addComponent<SlicerControllerSliceModifier>();
    }
    static SlicerController& controllerOf(SliceModifier& modifier) {
        return *modifier.gameObject().getComponent<SlicerController>();
    }

    SlicerController* root = nullptr;
};

// A bar (the outer model, extents 1 about the origin, slice planes at x = -0.5 and 0.5) with a
// knob at its end: a nested controller at (0.75, 0, 0) whose model has extents 0.25 (a box of
// extents 0.5 on an object scaled by 0.5). The parameter says whether the knob's controller is
// created before the bar's.
class NestedModelTest : public SlicerRuntimeFixture, public ::testing::WithParamInterface<bool> {
protected:
    NestedModelTest() {
        GameObject* bar = object("Bar");
        shown("BarBody", &bar->transform(), boxMesh({-1, -1, -1}, {1, 1, 1}, "Bar"));
        if (GetParam())
            addKnob(*bar);
        outer = bar->addComponent<SlicerController>();
        bar->addComponent<MeshSlicerComponent>();
        outer->Slices = {0.5f, 1, 1};
        if (!GetParam())
            addKnob(*bar);
    }

    void addKnob(GameObject& bar) {
        SlicerController* inner =
            controller("Knob", {1, 1, 1}, {1, 1, 1}, true, false, &bar.transform(), {0.75f, 0, 0});
        knob = shown("KnobBody", &inner->transform(), boxMesh(Vec3(-0.5f), Vec3(0.5f), "Knob"));
        knob->transform().setLocalScale(Vec3(0.5f));
        inner->gameObject().addComponent<SlicerControllerSliceModifier>();
    }
    /// The knob's shown vertices in the bar's space, enclosed.
    Aabb knobInBar() const {
        Aabb box;
        bool first = true;
        for (Vec3 v : knob->getComponent<MeshFilter>()->sharedMesh()->vertices()) {
            Vec3 inBar = v * 0.5f + knob->transform().parent()->localPosition();
            box = first ? Aabb{inBar, Vec3(0.0f)} : box;
            box.encapsulate(inBar);
            first = false;
        }
        return box;
    }

    SlicerController* outer = nullptr;
    GameObject* knob = nullptr;
};

// The same objects in an engine that is editing instead of playing.
class SliceModifierEditingTest : public SliceModifierTest {
protected:
    SliceModifierEditingTest() : SliceModifierTest(false) {}
};

struct PositionCase {
    Vec3 position;
    Vec3 anchor;
    Vec3 sliced;
    /// The object's local rotation, which turns the anchor with it.
    Vec3 euler{0.0f};
};

class PositionSliceModifierTest : public SliceModifierTest,
                                  public ::testing::WithParamInterface<PositionCase> {};

} // namespace

TEST_P(PositionSliceModifierTest, AnchorIsMappedThroughTheSliceAndTheObjectFollows) {
    const PositionCase& c = GetParam();
    PositionSliceModifier* modifier = positioned(c.position, c.anchor, c.euler);
    frame();
    expectNear(modifier->transform().localPosition(), c.sliced);
    EXPECT_EQ(modifier->OriginalPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedNumbers, PositionSliceModifierTest,
    ::testing::Values(PositionCase{{1, 0, 0}, {0, 0, 0}, {2, 0, 0}},
                      PositionCase{{-0.75f, 0.3f, 0}, {0, 0, 0}, {-1.75f, 0.3f, 0}},
                      PositionCase{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                      // The anchor point 0.5 lies on the slice plane and maps to 1.5.
                      PositionCase{{0.75f, 0, 0}, {-0.25f, 0, 0}, {1.75f, 0, 0}},
                      // Turned a quarter about z, the anchor (0, 0.5, 0) points along -x: the
                      // anchor point -0.25 lies in the middle band and maps to -0.5, so the
                      // object lands at 0. Unturned, the anchor point (0.25, 0.5) would take it
                      // to 0.5.
                      PositionCase{{0.25f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}, {0, 0, 90}}));

TEST_F(SliceModifierTest, ScaleIsMultipliedBySize) {
    ScaleSliceModifier* modifier = scaled({1, 2, 1});
    frame();
    // The product is taken per axis: (1 * 2, 2 * 1, 1 * 1).
    EXPECT_EQ(modifier->transform().localScale(), Vec3(2, 2, 1));
}

TEST_F(SliceModifierTest, NestedControllerBeyondTheSlicePlaneIsMovedNotStretched) {
    SlicerControllerSliceModifier* modifier = nested();
    SlicerController& inner = controllerOf(*modifier);
    frame();
    // The inner box spans 0.5 to 1, and its edges map to 1.5 and 2. Its width stays 0.5, so Size
    // stays 1, while its centre moves from 0.75 to 1.75, which is the Offset of 1.
    EXPECT_EQ(inner.Size, Vec3(1, 1, 1));
    EXPECT_EQ(inner.Offset, Vec3(1, 0, 0));
    EXPECT_EQ(inner.SlicedBounds().center, Vec3(1, 0, 0)) << "the refresh it asked for ran";
}

TEST_P(NestedModelTest, TheKnobsVerticesFollowTheBarsEnd) {
    frame(2);
    expectNear(knobInBar().min(), {0.5f, -0.25f, -0.25f});
    expectNear(knobInBar().max(), {1, 0.25f, 0.25f});

    for (float size : {2.0f, 3.0f, 1.0f}) {
        outer->Size = {size, 1, 1};
        outer->RefreshSlice();
        frame(2);
        // The knob lies beyond the slice plane: it keeps its shape and its end stays on the
        // bar's end, which lies at x = size.
        expectNear(knobInBar().min(), {size - 0.5f, -0.25f, -0.25f});
        expectNear(knobInBar().max(), {size, 0.25f, 0.25f});
    }
}

INSTANTIATE_TEST_SUITE_P(BothCreationOrders, NestedModelTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "KnobFirst" : "BarFirst";
                         });

TEST_F(SliceModifierTest, SizeOneReproducesEveryUnslicedValue) {
    // With equal complete and sliced bounds the planes stay where they are, so the mapping gives
    // back what it was given. A second stretch or a lost original would show here.
    root->Size = {1, 1, 1};
    PositionSliceModifier* moved = positioned({0.75f, 0.2f, 0});
    ScaleSliceModifier* scaledUp = scaled({1, 2, 1});
    SlicerControllerSliceModifier* resized = nested();
    frame();
    expectNear(moved->transform().localPosition(), {0.75f, 0.2f, 0});
    EXPECT_EQ(scaledUp->transform().localScale(), Vec3(1, 2, 1));
    EXPECT_EQ(controllerOf(*resized).Size, Vec3(1, 1, 1));
    EXPECT_EQ(controllerOf(*resized).Offset, Vec3(0, 0, 0));
}

TEST_F(SliceModifierTest, SlicingOffPutsTheRememberedValuesBackAndOnTheSlicedOnes) {
    PositionSliceModifier* moved = positioned({1, 0, 0});
    ScaleSliceModifier* scaledUp = scaled({1, 2, 1});
    SlicerControllerSliceModifier* resized = nested();
    SlicerController& inner = controllerOf(*resized);
    frame();

    // Neither switch needs a frame: the values are checked straight after each call.
    root->DisableSlicing();
    EXPECT_EQ(moved->transform().localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(scaledUp->transform().localScale(), Vec3(1, 2, 1));
    EXPECT_EQ(inner.Offset, Vec3(0, 0, 0));
    EXPECT_FALSE(moved->ModifierEnabled);

    root->EnableSlicing();
    EXPECT_EQ(moved->transform().localPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(scaledUp->transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(inner.Offset, Vec3(1, 0, 0));
}

TEST_F(SliceModifierTest, WhilePlayingAMovedObjectIsNotRecaptured) {
    PositionSliceModifier* moved = positioned({1, 0, 0});
    frame();
    root->DisableSlicing();
    // Slicing is off, so the object stood at its unsliced x of 1 before this move. The refresh
    // could take 0.2 for a new original, but in play the remembered 1 has to win.
    moved->transform().setLocalPosition({0.2f, 0, 0});
    root->RefreshSlice();
    frame();
    EXPECT_EQ(moved->OriginalPosition(), Vec3(1, 0, 0));

    // The object still stands at 0.2, so with the guard lifted the next gather captures that
    // value.
    moved->DoNotUpdateInPlayMode = false;
    root->RefreshSlice();
    frame();
    EXPECT_EQ(moved->OriginalPosition(), Vec3(0.2f, 0, 0)) << "updates allowed in play mode";
}

TEST_F(SliceModifierEditingTest, WhileEditingAMovedObjectIsRecapturedWhenSlicingIsOff) {
    PositionSliceModifier* moved = positioned({1, 0, 0});
    frame();
    root->DisableSlicing();
    // The same steps as in the play mode test, with DoNotUpdateInPlayMode left alone: it does not
    // hold the capture back while editing.
    moved->transform().setLocalPosition({0.2f, 0, 0});
    root->RefreshSlice();
    frame();
    EXPECT_EQ(moved->OriginalPosition(), Vec3(0.2f, 0, 0));
}

TEST_F(SliceModifierTest, FinalizingKeepsTheSlicedValuesAndRemovesTheModifiers) {
    // The modifiers are held by Ref because finalizing destroys them. The transforms belong to the
    // objects, which stay, so plain references to them remain usable.
    Ref<PositionSliceModifier> moved = positioned({1, 0, 0});
    Ref<ScaleSliceModifier> scaledUp = scaled({1, 2, 1});
    Transform& movedObject = moved->transform();
    Transform& scaledObject = scaledUp->transform();
    frame();
    root->FinalizeSlicing(false);
    frame();

    EXPECT_FALSE(moved);
    EXPECT_FALSE(scaledUp);
    EXPECT_EQ(movedObject.localPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(scaledObject.localScale(), Vec3(2, 2, 1));
}

TEST_F(SliceModifierTest, DestroyedScaleModifierRestoresTheUnslicedScale) {
    ScaleSliceModifier* scaledUp = scaled({1, 2, 1});
    Transform& scaledObject = scaledUp->transform();
    frame();
    // The scale is checked a frame later, when the destruction has been carried out and the sliced
    // 2 on x has gone back to 1.
    SlicerController::SafeDestroy(*scaledUp);
    frame();
    EXPECT_EQ(scaledObject.localScale(), Vec3(1, 2, 1));
}

TEST_F(SliceModifierTest, ModifierOutOfReachIsSwitchedOffAtTheNextGather) {
    PositionSliceModifier* moved = positioned({1, 0, 0});
    frame();
    // The object leaves with its sliced x of 2. The next gather no longer finds it, yet still has
    // to switch its modifier off and give it back the x of 1.
    moved->transform().setParent(nullptr, false);
    root->RefreshSlice();
    frame();
    EXPECT_FALSE(moved->ModifierEnabled);
    EXPECT_EQ(moved->transform().localPosition(), Vec3(1, 0, 0));
}

TEST_F(SliceModifierTest, ParentControllerIsLookedUpFromTheParentUpward) {
    GameObject* middle = object("Middle", &root->transform());
    auto* below = object("Below", &middle->transform())->addComponent<ScaleSliceModifier>();
    // The object between them has no controller, so the search goes on past it to the outer one.
    EXPECT_EQ(below->GetParentSlicerController(), root);

    SlicerController* alone = controller("Alone", {1, 1, 1});
    auto* onController = alone->gameObject().addComponent<SlicerControllerSliceModifier>();
    // A modifier on a controller's own object must not find that controller, and with no parent
    // above it the result is null. The static overload starts at the transform it is given and
    // therefore finds it.
    EXPECT_EQ(onController->GetParentSlicerController(), nullptr);
    EXPECT_EQ(SliceModifier::GetParentSlicerController(&alone->transform()), alone);
}

TEST_F(SliceModifierTest, SwitchingAModifierOffChangesItsHash) {
    ScaleSliceModifier* modifier = scaled({1, 1, 1});
    SliceModifier& base = *modifier;
    // The qualified call skips the override in ScaleSliceModifier, so the hash holds only what the
    // base class puts in. Between the two checks just the enabled flag differs.
    EXPECT_EQ(base.SliceModifier::GatherDetails(), HashUtility::CalculateHash(true, 1));
    base.DisableModifier();
    EXPECT_EQ(base.SliceModifier::GatherDetails(), HashUtility::CalculateHash(false, 1));
}
