// Finalizing a controller bakes its result: meshes and collider shapes stay sliced, owned by
// FinalizedSlicedMesh components, and the controller, its components, modifiers and ignore
// markers go, with or without waiting for the end of the frame.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/FinalizedSlicedMesh.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerIgnore.h"
#include "slicer/SlicerRuntimeFixture.h"
#include "slicer/modifiers/ScaleSliceModifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks what stays on the objects after finalizing: one frame slices the scene, FinalizeSlicing
// runs, and another frame lets pending destruction finish before the results are read. The scene
// has a mesh shared by a filter and a mesh collider, a box collider with a scale modifier on its
// object, and an object that carries an ignore marker. Results are reached through `top`, `model`
// and `handle`, because `root` points to a component that finalizing destroys and must not be used
// after that frame.
class FinalizationTest : public SlicerRuntimeFixture {
protected:
    explicit FinalizationTest(bool playing = true) : SlicerRuntimeFixture(std::nullopt, playing) {
        root = controller("Blade", {2, 1, 1}, {1, 1, 1}, true, true);
        top = &root->gameObject();
        source = boxMesh({-1, -1, -1}, {1, 1, 1}, "Blade");
        model = shown("Model", &root->transform(), source);
        model->addComponent<MeshCollider>()->setSharedMesh(source);
        handle = object("Handle", &root->transform());
        handle->addComponent<BoxCollider>();
        handle->addComponent<ScaleSliceModifier>();
        object("Ignored", &root->transform())->addComponent<SlicerIgnore>();
    }

    /// The number of slicer components of any kind left in the model's hierarchy.
    int machineryLeft() const {
        int count = 0;
        countMachinery(*top, count);
        return count;
    }

    SlicerController* root = nullptr;
    // The controller goes with the machinery; its object stays.
    GameObject* top = nullptr;
    Mesh* source = nullptr;
    GameObject* model = nullptr;
    GameObject* handle = nullptr;

private:
    static void countMachinery(const GameObject& object, int& count) {
        for (const auto& component : object.components()) {
            // The casts are joined, so a component counts once however many of them it matches.
            // FinalizedSlicedMesh must match none: the playing tests expect a count of 0 while it
            // is still on the model.
            if (dynamic_cast<SlicerController*>(component.get()) ||
                dynamic_cast<SlicerComponent*>(component.get()) ||
                dynamic_cast<SliceModifier*>(component.get()) ||
                dynamic_cast<SlicerIgnore*>(component.get()))
                ++count;
        }
        for (const Transform* child : object.transform().children())
            countMachinery(child->gameObject(), count);
    }
};

class DeferredFinalizationTest : public FinalizationTest,
                                 public ::testing::WithParamInterface<bool> {};

class EditingFinalizationTest : public FinalizationTest {
protected:
    EditingFinalizationTest() : FinalizationTest(false) {}
};

} // namespace

TEST_P(DeferredFinalizationTest, ResultStaysSlicedAndTheMachineryGoes) {
    frame();
    root->FinalizeSlicing(GetParam());
    frame();

    EXPECT_EQ(machineryLeft(), 0);
    // Model, Handle and Ignored: the marked object itself stays and just its SlicerIgnore goes.
    EXPECT_EQ(top->transform().childCount(), 3);
    Mesh* baked = model->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(baked, source);
    EXPECT_EQ(baked->bounds().extents, Vec3(2, 1, 1));
    EXPECT_FALSE(baked->isReadable()) << "finalized meshes drop their readable data by default";
    ASSERT_NE(model->getComponent<FinalizedSlicedMesh>(), nullptr);
    // The owner has to hold the very mesh that the filter and the collider use, since that mesh is
    // to go with it.
    EXPECT_EQ(model->getComponent<FinalizedSlicedMesh>()->SlicedMesh.get(), baked);
    EXPECT_EQ(model->getComponent<MeshCollider>()->sharedMesh(), baked);
    EXPECT_EQ(model->getComponent<MeshCollider>()->bounds().extents, Vec3(2, 1, 1));
    // The box size comes from the collider slicer and the scale from the modifier; both keep their
    // factor of 2 on x although the components that set them are gone.
    EXPECT_EQ(handle->getComponent<BoxCollider>()->size(), Vec3(2, 1, 1));
    EXPECT_EQ(handle->transform().localScale(), Vec3(2, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Deferral, DeferredFinalizationTest, ::testing::Bool(),
                         [](const auto& param) {
                             return std::string(param.param ? "Deferred" : "AtOnce");
                         });

TEST_F(FinalizationTest, FinalizedMeshGoesWithItsOwner) {
    frame();
    root->FinalizeSlicing(false);
    frame();
    // A Ref turns false once its mesh is destroyed, which a raw pointer could not show.
    Ref<Mesh> baked = model->getComponent<MeshFilter>()->sharedMesh();
    SlicerController::SafeDestroy(*model->getComponent<FinalizedSlicedMesh>());
    frame();
    EXPECT_FALSE(baked);
}

TEST_F(EditingFinalizationTest, WhileEditingTheBakedMeshHasNoOwner) {
    frame();
    root->FinalizeSlicing(false);
    frame();
    EXPECT_EQ(machineryLeft(), 0);
    EXPECT_EQ(model->getComponent<FinalizedSlicedMesh>(), nullptr);
    // The result is kept all the same: extents 1 times Size 2 gives 2 on x.
    EXPECT_EQ(model->getComponent<MeshFilter>()->sharedMesh()->bounds().extents, Vec3(2, 1, 1));
}
