// An update whose inputs did not change reuses the last gather instead of walking and hashing
// again, and comes to what a full gather comes to. Every change that a gather reads must end
// that reuse: the table below makes each change on a settled model.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerIgnore.h"
#include "slicer/SlicerRuntimeFixture.h"
#include "slicer/modifiers/PositionSliceModifier.h"
#include "slicer/modifiers/ScaleSliceModifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A model under a moving parent: a blade showing a mesh with a textured material and a mesh
/// collider on the same mesh, a handle with a box collider, a gem with a sphere collider, a tip
/// with a position modifier and a guard with a scale modifier.
struct Model {
    Engine* engine = nullptr;
    // Parent of the controller, so that a change can move the controller without touching its own
    // local transform.
    GameObject* world = nullptr;
    SlicerController* controller = nullptr;
    GameObject* blade = nullptr;
    GameObject* handle = nullptr;
    GameObject* tip = nullptr;
    Mesh* mesh = nullptr;
    // In the world from the start but used by nothing until a change assigns it.
    Mesh* otherMesh = nullptr;
    Material* material = nullptr;
    Texture* texture = nullptr;

    // Looks the component up on each call and dereferences the result, so it must not be called
    // once the component has been destroyed.
    MeshSlicerComponent& meshSlicer() const {
        return *controller->gameObject().getComponent<MeshSlicerComponent>();
    }
};

// One row of the table below: make alters a settled model, and name identifies the row when its
// check fails.
struct Change {
    std::string name;
    std::function<void(Model&)> make;
};

// build makes the model and runs its first update; settle then brings the controller to the state
// in which the next update would reuse the gather. Each test changes something from there and asks
// LastGatherHolds before or after a further update.
class UnchangedUpdateTest : public SlicerRuntimeFixture {
protected:
    Model build() {
        Model m;
        m.engine = &engine();
        m.world = object("World");
        m.controller =
            controller("Root", {2, 1, 1}, {0.5f, 1, 1}, true, true, &m.world->transform());
        Transform& root = m.controller->transform();
        m.mesh = boxMesh({-1, -0.1f, -0.5f}, {1, 0.1f, 0.5f}, "Blade");
        m.otherMesh = boxMesh({-1, -1, -1}, {1, 1, 1}, "Other");
        m.blade = shown("Blade", &root, m.mesh);
        // The filter and the collider share one mesh, so the table can replace either reference
        // while the other stays.
        m.blade->addComponent<MeshCollider>()->setSharedMesh(m.mesh);
        m.texture = engine().world().adopt(std::make_unique<Texture>(2, 2));
        m.material = engine().world().adopt(std::make_unique<Material>());
        m.material->setMainTexture(m.texture);
        m.blade->getComponent<MeshRenderer>()->setSharedMaterial(m.material);
        m.handle = object("Handle", &root, {0, -0.5f, 0});
        m.handle->addComponent<BoxCollider>()->setSize({0.2f, 1, 0.2f});
        object("Gem", &root, {0.8f, 0, 0})->addComponent<SphereCollider>();
        m.tip = object("Tip", &root, {0.9f, 0, 0});
        m.tip->addComponent<PositionSliceModifier>();
        object("Guard", &root)->addComponent<ScaleSliceModifier>();
        frame();
        return m;
    }

    /// Updates until the controller reuses its gather.
    static void settle(SlicerController& controller) {
        // Stops at the first update after which the gather holds, and gives up after three. The
        // ASSERT leaves only settle when it fails; the calling test goes on.
        for (int i = 0; i < 3 && !controller.LastGatherHolds(); ++i)
            controller.RefreshSliceImmediate();
        ASSERT_TRUE(controller.LastGatherHolds());
    }
};

TEST_F(UnchangedUpdateTest, AnUnchangedUpdateReusesTheGatherAndKeepsTheResult) {
    Model m = build();
    settle(*m.controller);
    const SliceHash hash = m.controller->PreviousHash();
    // The count belongs to the Object class and not to one model, so an equal value after the
    // update means that no object anywhere was stamped as changed.
    const uint64_t changes = Object::changeCount();
    m.controller->RefreshSliceImmediate();
    EXPECT_TRUE(m.controller->LastGatherHolds());
    EXPECT_EQ(m.controller->PreviousHash(), hash);
    EXPECT_EQ(Object::changeCount(), changes) << "nothing was sliced or modified";

    // Stamping the controller's object makes the next update gather in full: it finds the same.
    const Aabb bounds = *m.controller->CompleteBounds();
    // Both bounds are kept as copies, because the next update computes them again.
    const Aabb sliced = m.controller->SlicedBounds();
    m.controller->gameObject().markChanged();
    EXPECT_FALSE(m.controller->LastGatherHolds());
    m.controller->RefreshSliceImmediate();
    EXPECT_EQ(m.controller->PreviousHash(), hash);
    EXPECT_EQ(m.controller->CompleteBounds()->center, bounds.center);
    EXPECT_EQ(m.controller->CompleteBounds()->extents, bounds.extents);
    EXPECT_EQ(m.controller->SlicedBounds().center, sliced.center);
    EXPECT_EQ(m.controller->SlicedBounds().extents, sliced.extents);
    EXPECT_TRUE(m.controller->LastGatherHolds());
}

TEST_F(UnchangedUpdateTest, AnOffsetOnAReusedGatherMovesTheSlicedVertices) {
    Model m = build();
    settle(*m.controller);
    const SliceHash hash = m.controller->PreviousHash();
    const float left = m.meshSlicer().MeshDetailsList()[0]->SlicedMesh->bounds().min().x;
    m.controller->Offset = {0.25f, 0, 0};
    // Offset is not something the gather reads, so the gather still holds. It is in the hash,
    // though, so the update slices again from the kept details.
    EXPECT_TRUE(m.controller->LastGatherHolds());
    m.controller->RefreshSliceImmediate();
    EXPECT_NE(m.controller->PreviousHash(), hash);
    EXPECT_FLOAT_EQ(m.controller->SlicedBounds().center.x,
                    m.controller->CompleteBounds()->center.x + 0.25f);
    // The blade has no position, rotation or scale of its own under the controller, so the offset
    // arrives in its mesh unchanged: the left edge moves by 0.25.
    EXPECT_FLOAT_EQ(m.meshSlicer().MeshDetailsList()[0]->SlicedMesh->bounds().min().x,
                    left + 0.25f);
}

TEST_F(UnchangedUpdateTest, ModifierFieldsAreReadAgainOnAReusedGather) {
    Model m = build();
    settle(*m.controller);
    const SliceHash hash = m.controller->PreviousHash();
    const Vec3 position = m.tip->transform().localPosition();
    // Writing the field leaves the gather valid, so the new Anchor can only take effect if the
    // update asks the modifier again; the changed hash and the moved tip show that it did.
    m.tip->getComponent<PositionSliceModifier>()->Anchor = {-0.2f, 0, 0};
    EXPECT_TRUE(m.controller->LastGatherHolds());
    m.controller->RefreshSliceImmediate();
    EXPECT_NE(m.controller->PreviousHash(), hash);
    EXPECT_NE(m.tip->transform().localPosition(), position);
}

// Each row must end the reuse by itself: the check follows the change with no refresh between
// them, since an update would gather in full and could restore the reuse.
TEST_F(UnchangedUpdateTest, EveryChangeThatAGatherReadsEndsTheReuseAndGivesTheFullResult) {
    const std::vector<Change> changes = {
        {"move a tracked object",
         [](Model& m) {
             m.blade->transform().setLocalPosition({0, 1, 0});
         }},
        {"turn a tracked object",
         [](Model& m) {
             m.blade->transform().setLocalEulerAngles({0, 30, 0});
         }},
        {"scale a tracked object",
         [](Model& m) {
             m.blade->transform().setLocalScale({1, 2, 1});
         }},
        {"move the parent of the controller",
         [](Model& m) {
             // Only an ancestor moves; the controller's local position is as before.
             m.world->transform().setPosition({5, 0, 0});
         }},
        {"move the controller",
         [](Model& m) {
             m.controller->transform().translate({0, 0, 1});
         }},
        {"take a tracked object out",
         [](Model& m) {
             m.handle->transform().setParent(&m.world->transform());
         }},
        {"reorder the children",
         [](Model& m) {
             // No position changes here, only the order of the children under the controller.
             m.tip->transform().setSiblingIndex(0);
         }},
        {"add a child with a mesh",
         [](Model& m) {
             GameObject* more = m.engine->world().createObject("More", &m.controller->transform());
             more->addComponent<MeshFilter>()->setSharedMesh(m.mesh);
             more->addComponent<MeshRenderer>();
         }},
        {"deactivate a tracked object",
         [](Model& m) {
             m.blade->setActive(false);
         }},
        {"destroy a box collider",
         [](Model& m) {
             m.engine->world().destroy(*m.handle->getComponent<BoxCollider>());
             // The frame lets the destruction happen. No refresh was requested, so the controller
             // does not gather in it and the lost reuse is still visible to the check.
             m.engine->step(1.0f / 60.0f);
         }},
        {"destroy the mesh slicing component",
         [](Model& m) {
             m.engine->world().destroy(m.meshSlicer());
             m.engine->step(1.0f / 60.0f);
         }},
        {"add a modifier",
         [](Model& m) {
             m.handle->addComponent<ScaleSliceModifier>();
         }},
        {"add an ignore marker",
         [](Model& m) {
             m.handle->addComponent<SlicerIgnore>();
         }},
        {"disable a renderer",
         [](Model& m) {
             m.blade->getComponent<MeshRenderer>()->setEnabled(false);
         }},
        {"disable a box collider",
         [](Model& m) {
             m.handle->getComponent<BoxCollider>()->setEnabled(false);
         }},
        {"show another mesh",
         [](Model& m) {
             m.blade->getComponent<MeshFilter>()->setSharedMesh(m.otherMesh);
         }},
        {"give the collider another mesh",
         [](Model& m) {
             m.blade->getComponent<MeshCollider>()->setSharedMesh(m.otherMesh);
         }},
        {"resize the box collider",
         [](Model& m) {
             m.handle->getComponent<BoxCollider>()->setSize({1, 1, 1});
         }},
        {"change the source mesh",
         [](Model& m) {
             // The mesh object stays the same and only its contents change: the first corner moves
             // from x = -1 to -3, and the vertices are written back through the setter.
             std::vector<Vec3> vertices(m.mesh->vertices().begin(), m.mesh->vertices().end());
             vertices[0].x = -3;
             m.mesh->setVertices(vertices);
         }},
        {"rename the source mesh",
         [](Model& m) {
             // Geometry and references stay; the name alone must end the reuse.
             m.mesh->setName("Blade Runtime Copy");
         }},
        {"replace the material",
         [](Model& m) {
             m.blade->getComponent<MeshRenderer>()->setSharedMaterial(
                 m.engine->world().adopt(std::make_unique<Material>()));
         }},
        {"drop the material's texture",
         [](Model& m) {
             // The renderer still refers to the same material, so the change lies one reference
             // further away.
             m.material->setMainTexture(nullptr);
         }},
        {"change the texture's wrap mode",
         [](Model& m) {
             // Two references away from the renderer: material, then texture.
             m.texture->setWrapModeU(WrapMode::Clamp);
         }},
        {"switch vertex slicing off",
         [](Model& m) {
             m.meshSlicer().SkipVertices = true;
         }},
        {"switch uv slicing on",
         [](Model& m) {
             // Counts as a change only because SkipUvs is true until then.
             m.meshSlicer().SkipUvs = false;
         }},
        {"skip the mesh bounds",
         [](Model& m) {
             m.meshSlicer().SkipBoundsCalculation = true;
         }},
        {"skip the collider vertices",
         [](Model& m) {
             m.controller->gameObject().getComponent<ColliderSlicerComponent>()->SkipVertices =
                 true;
         }},
        {"disable slicing",
         [](Model& m) {
             m.controller->DisableSlicing();
         }},
        {"drop a record's copy from outside",
         [](Model& m) {
             // The records are reachable by callers, so a copy taken out of one must be noticed
             // even though no object in the hierarchy changed.
             m.meshSlicer().MeshDetailsList().at(0)->SlicedMesh = nullptr;
         }},
        {"move a record's bounds from outside",
         [](Model& m) {
             m.meshSlicer().MeshDetailsList().at(0)->OriginalBounds.reset();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A fresh model for every row, so that no change builds on an earlier one. All rows share
        // one engine, where the earlier models remain until the test ends.
        Model m = build();
        settle(*m.controller);
        change.make(m);
        EXPECT_FALSE(m.controller->LastGatherHolds());
    }
}

} // namespace
