// The collider slicing component: mesh colliders share the mesh slicer's copy when they use the
// same mesh as a tracked filter and get a copy of their own otherwise; box colliders are fitted
// (when left at the default box) and stretched; other colliders are tracked unchanged; triggers
// are stretched like solid colliders and catch what enters their widened part.

#include "slicer/ColliderSlicerComponent.h"
#include "platform/core/ComponentKind.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerRuntimeFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

/// Moves its object every physics step and notes the triggers it enters.
class TriggerProbe : public Component {
public:
    DECLARE_COMPONENT()

    void fixedUpdate() override { transform().translate(velocity * Time::fixedStep); }
    // Entries are appended without removing duplicates, so comparing the whole list with an
    // expected one also catches a trigger that fires twice.
    void onTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().name()); }

    Vec3 velocity{0.0f};
    std::vector<std::string> entered;
};

// The kind is defined once, on the first call, and later calls return a reference to the same
// object.
const ComponentKind& TriggerProbe::staticKind() {
    static const ComponentKind kind = ComponentKind::define<TriggerProbe>("TriggerProbe");
    return kind;
}

class ColliderSlicerComponentTest : public SlicerRuntimeFixture {
protected:
    /// A model with a filter, a renderer and a mesh collider on one mesh, under a controller
    /// stretching x by 2.
    void sharedMeshModel(bool meshSlicer) {
        // The last two flags ask for a mesh slicer and a collider slicer. The collider slicer is
        // always added here, so only the mesh slicer varies between tests.
        root = controller("Blade", {2, 1, 1}, {1, 1, 1}, meshSlicer, true);
        source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
        model = shown("Model", &root->transform(), source);
        // The collider must get the very mesh object the filter uses, because sharing goes by the
        // same mesh and not by equal geometry.
        model->addComponent<MeshCollider>()->setSharedMesh(source);
    }
    ColliderSlicerComponent& colliders() {
        // The lookup is dereferenced unchecked, so call this only while the controller still has
        // its collider slicer.
        return *root->gameObject().getComponent<ColliderSlicerComponent>();
    }
    MeshSlicerComponent& meshes() {
        return *root->gameObject().getComponent<MeshSlicerComponent>();
    }
    MeshCollider& meshCollider() { return *model->getComponent<MeshCollider>(); }
    Mesh* shownMesh() { return model->getComponent<MeshFilter>()->sharedMesh(); }
    // Re-slices on request and then runs a frame, so checks after it see the settled state. Tests
    // call it after changing something on a model that has already been sliced.
    void refresh() {
        root->RefreshSlice();
        frame();
    }

    // These are plain pointers that each test, or each round of a loop, sets again. They dangle
    // once the controller is destroyed, so nothing may be read through them until the next setup.
    SlicerController* root = nullptr;
    Mesh* source = nullptr;
    GameObject* model = nullptr;
};

} // namespace

TEST_F(ColliderSlicerComponentTest, MeshColliderSharingAFiltersMeshGetsTheMeshSlicersCopy) {
    sharedMeshModel(true);
    frame();

    ASSERT_EQ(colliders().MeshSlicerManagedMeshColliderDetailsList().size(), 1u);
    EXPECT_TRUE(colliders().MeshColliderDetailsList().empty()) << "no second copy";
    EXPECT_EQ(meshCollider().sharedMesh(), shownMesh());
    // Filter, collider and the mesh slicer's record must all name one mesh object; equal extents
    // alone would also pass with two separate copies.
    EXPECT_EQ(meshCollider().sharedMesh(), meshes().MeshDetailsList().at(0)->SlicedMesh.get());
    EXPECT_EQ(meshCollider().bounds().extents, Vec3(2, 1, 1));
}

TEST_F(ColliderSlicerComponentTest, EitherComponentOrderSharesTheMeshSlicersOneCopy) {
    for (bool colliderFirst : {false, true}) {
        SCOPED_TRACE(colliderFirst ? "collider slicer added first" : "mesh slicer added first");
        // When the collider slicer has to come first, the controller is built without a mesh
        // slicer and one is added by hand below.
        root = controller("Blade", {2, 1, 1}, {1, 1, 1}, !colliderFirst, true);
        if (colliderFirst)
            root->gameObject().addComponent<MeshSlicerComponent>();
        source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
        model = shown("Model", &root->transform(), source);
        model->addComponent<MeshCollider>()->setSharedMesh(source);
        frame();

        EXPECT_EQ(colliders().MeshSlicerManagedMeshColliderDetailsList().size(), 1u);
        EXPECT_TRUE(colliders().MeshColliderDetailsList().empty()) << "no second copy";
        EXPECT_EQ(meshCollider().sharedMesh(), shownMesh());
        EXPECT_EQ(meshCollider().bounds().extents, Vec3(2, 1, 1));
        // Destroyed while root still points to it, since the next round overwrites the pointer
        // with a new controller.
        SlicerController::SafeDestroy(root->gameObject());
        frame();
    }
}

TEST_F(ColliderSlicerComponentTest, WithoutAMeshSlicerTheColliderGetsACopyOfItsOwn) {
    sharedMeshModel(false);
    frame();

    ASSERT_EQ(colliders().MeshColliderDetailsList().size(), 1u);
    const auto& record = *colliders().MeshColliderDetailsList()[0];
    EXPECT_EQ(record.OriginalSharedMesh.get(), source);
    EXPECT_EQ(meshCollider().sharedMesh(), record.SlicedMesh.get());
    EXPECT_EQ(meshCollider().sharedMesh()->name(), "Blade Runtime Sliced");
    EXPECT_EQ(meshCollider().bounds().extents, Vec3(2, 1, 1));
    EXPECT_EQ(shownMesh(), source) << "the filter is not this component's business";
}

TEST_F(ColliderSlicerComponentTest, SourceEditedInPlaceReachesTheColliderWithOrWithoutAMeshSlicer) {
    for (bool meshSlicer : {true, false}) {
        SCOPED_TRACE(meshSlicer ? "sharing the mesh slicer's copy" : "with a copy of its own");
        sharedMeshModel(meshSlicer);
        frame();
        // A line along -z near the stretched corner (2, 1, 1) meets the face z = 1.
        auto castNearTheCorner = [this] {
            // The unstretched box ends at x = 1, so a line at x = 1.5 can only hit the stretched
            // shape.
            return engine().physics().linecast({1.5f, 0.75f, 5}, {1.5f, 0.75f, -5});
        };
        std::optional<LinecastHit> before = castNearTheCorner();
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->point.z, 1.0f, 1e-4f);
        // The corner (1, 1, 1) moves inward; the box, the first vertex and so the hashes stay.
        source->editVertices()[7] = {0.5f, 0.5f, 0.5f};
        // Bounds and hashes give no sign of the edit, so the refresh itself has to bring the new
        // vertices into the copy.
        refresh();
        // The moved corner is stretched too: x goes from 0.5 to 1 while y and z stay at 0.5.
        EXPECT_EQ(meshCollider().sharedMesh()->vertices()[7], Vec3(1, 0.5f, 0.5f));
        std::optional<LinecastHit> after = castNearTheCorner();
        // Either a miss or a deeper hit will do, as the line may pass the dented corner or meet a
        // sloping face. A hit still near z = 1 would mean physics kept the old shape although the
        // mesh's vertices had changed.
        EXPECT_TRUE(!after || after->point.z < 0.9f) << "the collider's shape has the dent";
        SlicerController::SafeDestroy(root->gameObject());
        frame();
    }
}

TEST_F(ColliderSlicerComponentTest, DisabledRendererTurnsAManagedColliderIntoAPlainOne) {
    sharedMeshModel(true);
    frame();
    model->getComponent<MeshRenderer>()->setEnabled(false);
    refresh();

    EXPECT_TRUE(colliders().MeshSlicerManagedMeshColliderDetailsList().empty());
    ASSERT_EQ(colliders().MeshColliderDetailsList().size(), 1u);
    const auto& record = *colliders().MeshColliderDetailsList()[0];
    // The original must be the source and not the copy shared until now. Slicing that copy again
    // would stretch x twice and give an extent of 4 instead of 2.
    EXPECT_EQ(record.OriginalSharedMesh.get(), source);
    EXPECT_EQ(meshCollider().sharedMesh(), record.SlicedMesh.get());
    EXPECT_EQ(meshCollider().bounds().extents, Vec3(2, 1, 1));
}

TEST_F(ColliderSlicerComponentTest, MeshSlicerSwitchedOffAloneLeavesTheColliderToItsOwnCopy) {
    sharedMeshModel(true);
    frame();
    // Only the mesh slicer is switched off; the controller and the collider slicer keep working,
    // so the filter returns to the source while the collider stays stretched.
    meshes().DisableSlicing();
    refresh();

    EXPECT_EQ(shownMesh(), source);
    ASSERT_EQ(colliders().MeshColliderDetailsList().size(), 1u);
    EXPECT_EQ(meshCollider().sharedMesh(),
              colliders().MeshColliderDetailsList()[0]->SlicedMesh.get());
    EXPECT_EQ(meshCollider().bounds().extents, Vec3(2, 1, 1));
}

TEST_F(ColliderSlicerComponentTest, DestroyingItDestroysItsOwnCopiesAndNoneOfTheMeshSlicers) {
    sharedMeshModel(true);
    GameObject* plain = object("Plain", &root->transform());
    // This object has no filter, so its collider gets its own copy even though the mesh is the
    // same one the model shows.
    plain->addComponent<MeshCollider>()->setSharedMesh(source);
    frame();
    // A Ref does not keep its mesh alive and tests false once the mesh is destroyed, which lets
    // the checks below tell which copy survived.
    Ref<Mesh> shared = meshCollider().sharedMesh();
    Ref<Mesh> own = plain->getComponent<MeshCollider>()->sharedMesh();
    ASSERT_NE(shared, own);

    SlicerController::SafeDestroy(colliders());
    frame();
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
    // The collider must be handed its source back, or it would be left pointing at the destroyed
    // copy.
    EXPECT_EQ(plain->getComponent<MeshCollider>()->sharedMesh(), source);
}

TEST_F(ColliderSlicerComponentTest, DefaultBoxIsFittedToTheMeshThenStretched) {
    root = controller("Blade", {2, 1, 1}, {1, 1, 1}, true, true);
    model = shown("Model", &root->transform(), boxMesh({0, 0, 0}, {2, 1, 0.5f}));
    auto* box = model->addComponent<BoxCollider>();
    frame();

    ASSERT_EQ(colliders().BoxColliderDetailsList().size(), 1u);
    // The mesh spans 0 to 2, 0 to 1 and 0 to 0.5, so the fitted box has equal centre and extents.
    // The fitted box, not the default one, is recorded as the original.
    EXPECT_EQ(colliders().BoxColliderDetailsList()[0]->OriginalColliderProperties,
              (Aabb{{1, 0.5f, 0.25f}, {1, 0.5f, 0.25f}}));
    // In x the box doubles about the middle of the bounds, from 0..2 to -1..3, so the centre stays
    // at 1 while the size grows from 2 to 4.
    EXPECT_EQ(box->center(), Vec3(1, 0.5f, 0.25f));
    EXPECT_EQ(box->size(), Vec3(4, 1, 0.5f));
}

TEST_F(ColliderSlicerComponentTest, AuthoredBoxIsStretchedFromItselfAndPutBackWhenSlicingIsOff) {
    root = controller("Blade", {2, 1, 1}, {1, 1, 1}, true, true);
    model = shown("Model", &root->transform(), boxMesh({-1, -1, -1}, {1, 1, 1}));
    auto* box = model->addComponent<BoxCollider>();
    // Moving the centre is enough to make the box count as authored, so it keeps its size of 1
    // instead of being fitted to the mesh.
    box->setCenter({0.5f, 0, 0});
    frame();
    // The bounds are centred on 0 here, so the box's x span of 0..1 becomes 0..2, with centre 1
    // and size 2.
    EXPECT_EQ(box->center(), Vec3(1, 0, 0));
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));

    // No frame runs between these calls and the checks, so both switches must take effect at once.
    // Stretching again must start from the authored box, giving 2 and not 4.
    root->DisableSlicing();
    EXPECT_EQ(box->center(), Vec3(0.5f, 0, 0));
    EXPECT_EQ(box->size(), Vec3(1, 1, 1));
    root->EnableSlicing();
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));
}

TEST_F(ColliderSlicerComponentTest, SphereIsTrackedUnchangedAndTheBoundsReachTheOrigin) {
    root = controller("Blade", {2, 1, 1}, {1, 1, 1}, false, true);
    model = object("Far", &root->transform(), {5, 0, 0});
    model->addComponent<BoxCollider>();
    auto* sphere = model->addComponent<SphereCollider>();
    frame();

    ASSERT_EQ(colliders().UnsupportedColliderDetailsList().size(), 1u);
    EXPECT_EQ(sphere->radius(), 0.5f);
    EXPECT_EQ(sphere->center(), Vec3(0.0f));
    // Both colliders span 4.5 to 5.5 in x, so the minimum of 0 comes from including the origin,
    // not from a collider.
    EXPECT_EQ(root->CompleteBounds()->min().x, 0.0f);
    EXPECT_EQ(root->CompleteBounds()->max().x, 5.5f);
}

struct TriggerCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    Vec3 size;
    std::vector<std::string> entered;
};

class StretchedTriggerTest : public ColliderSlicerComponentTest,
                             public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(StretchedTriggerTest, KinematicBallPassingBesideTheAuthoredBoxEntersOnlyTheStretchedOne) {
    root = controller("Blade", GetParam().size, {1, 1, 1}, false, true);
    GameObject* gate = object("Gate", &root->transform());
    gate->addComponent<BoxCollider>()->setTrigger(true);
    // The ball has no parent, so the controller does not slice it. With radius 0.1 it covers x
    // from 1.1 to 1.3, beyond the authored box's edge at 0.5 but inside the edge at 1.5 that a
    // stretch of 3 gives.
    GameObject* ball = object("Ball", nullptr, {1.2f, -3, 0});
    ball->addComponent<SphereCollider>()->setRadius(0.1f);
    // A kinematic body is not pulled by gravity, so the ball keeps to the straight path its probe
    // sets.
    ball->addComponent<RigidBody>()->setKinematic(true);
    ball->addComponent<TriggerProbe>()->velocity = {0, 4, 0};
    frame(120);

    // Shows that the ball went all the way past the gate, so an empty list means it missed and not
    // that it never arrived.
    EXPECT_GT(ball->transform().position().y, 3.0f);
    EXPECT_EQ(ball->getComponent<TriggerProbe>()->entered, GetParam().entered);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchedTriggerTest,
                         ::testing::Values(TriggerCase{"Unstretched", {1, 1, 1}, {}},
                                           TriggerCase{"Stretched", {3, 1, 1}, {"Gate"}}),
                         [](const auto& param) { return std::string(param.param.name); });
