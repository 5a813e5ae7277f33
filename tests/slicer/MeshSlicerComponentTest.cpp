// The mesh slicing component: each filter below the controller shows a stretched private copy of
// its authored mesh, which stays unchanged; the copy follows renderer switches, replaced meshes,
// slicing switched off and on, and goes when its record or component goes.

#include "slicer/MeshSlicerComponent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/SlicerRuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

// Slices a box of extents 1 under a controller of Size (2, 1, 1) and compares what the filter
// shows with the authored mesh and the component's records. The constructor runs no frame, so a
// test can still change the Size or the source before the first slicing. After that first frame()
// a test makes its change and calls refresh(), and reads the filter, the records and the bounds
// afterwards. Copies that should be destroyed are held in a Ref, which then reads as false.
class MeshSlicerComponentTest : public SlicerRuntimeFixture {
protected:
    MeshSlicerComponentTest() {
        root = controller("Blade", {2, 1, 1});
        source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
        model = shown("Model", &root->transform(), source);
    }

    MeshFilter& filter() { return *model->getComponent<MeshFilter>(); }
    // Dereferences the lookup unchecked, so it must not be called once the component has been
    // destroyed.
    MeshSlicerComponent& slicer() {
        return *root->gameObject().getComponent<MeshSlicerComponent>();
    }
    // The frame after the request matters: slicing results and destroyed objects are looked at
    // only once it has run.
    void refresh() {
        root->RefreshSlice();
        frame();
    }

    SlicerController* root = nullptr;
    Mesh* source = nullptr;
    GameObject* model = nullptr;
};

class MeshSlicerEditingTest : public SlicerRuntimeFixture {
protected:
    MeshSlicerEditingTest() : SlicerRuntimeFixture(std::nullopt, false) {}
};

} // namespace

TEST_F(MeshSlicerComponentTest, FilterShowsAStretchedCopyAndTheSourceStaysAsAuthored) {
    frame();

    Mesh* copy = filter().sharedMesh();
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->name(), "Blade Runtime Sliced");
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_EQ(copy->bounds().extents, Vec3(2, 1, 1));
    EXPECT_EQ(source->bounds().extents, Vec3(1, 1, 1));
    ASSERT_EQ(slicer().MeshDetailsList().size(), 1u);
    EXPECT_EQ(slicer().MeshDetailsList()[0]->SlicedMesh.get(), copy);
    // The complete bounds describe the unsliced model: extents 1, although the copy already
    // reaches 2 on x.
    EXPECT_EQ(root->CompleteBounds(), OptionalAabb(Aabb{{0, 0, 0}, {1, 1, 1}}));
}

TEST_F(MeshSlicerComponentTest, DefaultSizeMapsEveryVertexOntoItself) {
    // Set before the first frame, so the first slicing already uses it and no refresh is needed.
    root->Size = {1, 1, 1};
    frame();
    EXPECT_EQ(filter().sharedMesh()->vertices(), source->vertices());
}

TEST_F(MeshSlicerComponentTest, DisabledRendererGetsTheSourceBackAndTheCopyGoes) {
    frame();
    Ref<Mesh> firstCopy = filter().sharedMesh();
    model->getComponent<MeshRenderer>()->setEnabled(false);
    refresh();
    EXPECT_EQ(filter().sharedMesh(), source);
    EXPECT_FALSE(firstCopy) << "the swept record's copy is destroyed";
    EXPECT_TRUE(slicer().MeshDetailsList().empty());

    model->getComponent<MeshRenderer>()->setEnabled(true);
    refresh();
    EXPECT_NE(filter().sharedMesh(), source);
    EXPECT_EQ(filter().sharedMesh()->bounds().extents, Vec3(2, 1, 1));
}

TEST_F(MeshSlicerComponentTest, MeshAssignedFromOutsideBecomesTheSource) {
    frame();
    Ref<Mesh> firstCopy = filter().sharedMesh();
    Mesh* other = boxMesh({0, 0, 0}, {1, 1, 1}, "Other");
    // The filter now shows neither the recorded source nor its copy. The record has to take the
    // new mesh as its original and drop the copy made from the old one.
    filter().setSharedMesh(other);
    refresh();

    auto record = slicer().MeshDetailsList().at(0);
    EXPECT_EQ(record->OriginalSharedMesh.get(), other);
    EXPECT_EQ(filter().sharedMesh(), record->SlicedMesh.get());
    EXPECT_EQ(record->SlicedMesh->name(), "Other Runtime Sliced");
    EXPECT_FALSE(firstCopy);
}

TEST_F(MeshSlicerComponentTest, DisableSlicingShowsTheSourcesAndEnableSlicingTheCopies) {
    frame();
    Mesh* copy = filter().sharedMesh();
    // No frame runs between these calls, so both switches must act at once. The same copy has to
    // return, not a newly built one.
    root->DisableSlicing();
    EXPECT_EQ(filter().sharedMesh(), source);
    root->EnableSlicing();
    EXPECT_EQ(filter().sharedMesh(), copy);
}

TEST_F(MeshSlicerComponentTest, RemovedComponentGivesTheUnslicedMeshesBackAndChangesTheHash) {
    frame();
    Ref<Mesh> copy = filter().sharedMesh();
    SliceHash before = root->PreviousHash();
    SlicerController::SafeDestroy(slicer());
    refresh();

    EXPECT_EQ(filter().sharedMesh(), source);
    EXPECT_FALSE(copy) << "the running game destroys the copies with their component";
    // The refresh above coincides with the destruction of the component; this further one gathers
    // with it gone, so the hash lacks its part and no bounds remain.
    root->RefreshSlice();
    frame();
    EXPECT_NE(root->PreviousHash(), before);
    EXPECT_FALSE(root->CompleteBounds());
}

TEST_F(MeshSlicerComponentTest, UnreadableMeshIsLeftAsItIsWithoutAnError) {
    // Done before the first frame, while no copy exists yet that the filter could go on showing.
    source->upload(false);
    frame();
    EXPECT_EQ(filter().sharedMesh(), source);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 0u);
    ASSERT_EQ(slicer().MeshDetailsList().size(), 1u) << "the record stays and is hashed";
    // A record can thus exist without a copy, and code that reads SlicedMesh must allow for null.
    EXPECT_FALSE(slicer().MeshDetailsList()[0]->SlicedMesh);
}

TEST_F(MeshSlicerComponentTest, CopiesOfEditingAndPlayingMatchByName) {
    frame();
    auto record = slicer().MeshDetailsList().at(0);
    // The record's own copy is called "Blade Runtime Sliced"; the two match because the name
    // before the suffix is the same. "Handle" differs there and finds nothing.
    Mesh* editorCopy = boxMesh({0, 0, 0}, {1, 1, 1}, "Blade Editor Sliced");
    Mesh* unrelated = boxMesh({0, 0, 0}, {1, 1, 1}, "Handle Editor Sliced");
    EXPECT_EQ(slicer().GetMeshDetailsByMesh(model->transform(), editorCopy), record);
    EXPECT_EQ(slicer().GetMeshDetailsByMesh(model->transform(), unrelated), nullptr);
    EXPECT_EQ(slicer().GetMeshDetailsByMesh(root->transform(), source), nullptr)
        << "only records on the given object match";
}

TEST_F(MeshSlicerComponentTest, RecordOfAnObjectThatLeftStillCountsInTheBoundsOfItsSweep) {
    Mesh* far = boxMesh({4, 0, 0}, {5, 1, 1}, "Far");
    GameObject* other = shown("Other", &root->transform(), far);
    frame();
    // The near box ends at x = 1 and the far one at 5. The first refresh after the move still
    // reports 5 and hands the far mesh back to its filter; the second reports 1.
    other->transform().setParent(nullptr);
    refresh();
    EXPECT_EQ(root->CompleteBounds()->max().x, 5.0f) << "the gather that sweeps it";
    EXPECT_EQ(other->getComponent<MeshFilter>()->sharedMesh(), far);
    refresh();
    EXPECT_EQ(root->CompleteBounds()->max().x, 1.0f);
}

TEST_F(MeshSlicerEditingTest, DestroyingTheComponentWhileEditingKeepsTheCopies) {
    SlicerController* root = controller("Blade", {2, 1, 1});
    Mesh* source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
    GameObject* model = shown("Model", &root->transform(), source);
    frame();
    Ref<Mesh> copy = model->getComponent<MeshFilter>()->sharedMesh();
    EXPECT_EQ(copy->name(), "Blade Editor Sliced");

    // Unlike in the running game, the copy outlives its component here, while the filter still
    // gets the source back.
    SlicerController::SafeDestroy(*root->gameObject().getComponent<MeshSlicerComponent>());
    frame();
    EXPECT_TRUE(copy);
    EXPECT_EQ(model->getComponent<MeshFilter>()->sharedMesh(), source);
}

TEST_F(MeshSlicerComponentTest, SourceEditedInPlacePastItsFirstVertexIsSlicedAgain) {
    frame();
    // The corner (1, 1, 1) moves inward; the box, the first vertex and so the change hash stay.
    source->editVertices()[7] = {0.5f, 0.5f, 0.5f};
    refresh();
    // The edited corner is stretched from x = 0.5 to 1, while its untouched neighbour still goes
    // from -1 to -2.
    EXPECT_EQ(filter().sharedMesh()->vertices()[7], Vec3(1, 0.5f, 0.5f));
    EXPECT_EQ(filter().sharedMesh()->vertices()[6], Vec3(-2, 1, 1));

    // A refresh without an edit comes in between, so the edit back has to be noticed against the
    // vertices sliced last.
    refresh();
    source->editVertices()[7] = {1, 1, 1};
    refresh();
    EXPECT_EQ(filter().sharedMesh()->vertices()[7], Vec3(2, 1, 1)) << "and again, edited back";
}

TEST_F(MeshSlicerComponentTest, BoundsFollowTheSourcesVerticesAndItsObject) {
    frame();
    std::vector<Vec3> wider = source->vertices();
    for (Vec3& v : wider)
        v.x *= 3.0f;
    source->setVertices(wider);
    refresh();
    // Extents 1 times 3 give 3, not 6: the controller's Size of 2 does not enter the complete
    // bounds.
    EXPECT_EQ(root->CompleteBounds()->extents.x, 3.0f);

    // Moving the object leaves its vertices alone, so the bounds must also take in its placement
    // below the controller.
    model->transform().setLocalPosition({1, 0, 0});
    refresh();
    EXPECT_EQ(root->CompleteBounds()->center.x, 1.0f);
}
