// Slicers authored in scene files, saved with their records, hashes and sliced meshes, loaded
// back and instantiated: each loaded or copied model keeps slicing on its own and shares no
// mesh with the one it came from.

#include "platform/core/SceneError.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/JsonFile.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerRuntimeFixture.h"
#include "slicer/modifiers/PositionSliceModifier.h"
#include "support/ExpectNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A blade stretched to twice its width: a cube shown and colliding on one object, a handle with
// a box collider, and a tip moved with the slice.
const char* bladeScene = R"({"objects": [
    {"id": "blade", "name": "Blade",
     "components": [{"type": "SlicerController", "Size": [2, 1, 1]},
                    {"type": "MeshSlicerComponent"}, {"type": "ColliderSlicerComponent"}],
     "children": [
        {"id": "model", "name": "Model",
         "components": [{"type": "MeshFilter", "mesh": "builtin:cube"}, {"type": "MeshRenderer"},
                        {"type": "MeshCollider", "sharedMesh": "builtin:cube"}]},
        {"id": "handle", "name": "Handle", "transform": {"position": [0, -1, 0]},
         "components": [{"type": "BoxCollider", "size": [0.2, 1, 0.2]}]},
        {"id": "tip", "name": "Tip", "transform": {"position": [0.5, 0, 0]},
         "components": [{"type": "PositionSliceModifier"}]}]}
]})";

// Opens the blade scene and slices it in one frame before each test, then saves, reloads, copies
// or resizes it and checks the outcome with expectSlicedAt. That helper compares the shown mesh,
// the colliders, the tip and the records with the authored sizes times a width, so one call shows
// whether the parts still work together. Parts are found by child index, 0 for the model, 1 for
// the handle and 2 for the tip, which ties the helpers to the order of the children in the scene
// text. resize() needs a frame() after it before the result is checked.
class ScenePersistenceTest : public SlicerRuntimeFixture {
protected:
    void SetUp() override {
        openScenes({{"scenes/blade.json", bladeScene}});
        frame();
    }

    static SlicerController& bladeOf(GameObject& blade) {
        return *blade.getComponent<SlicerController>();
    }
    static GameObject& part(GameObject& blade, int index) {
        return blade.transform().child(index)->gameObject();
    }
    static Mesh* shownMesh(GameObject& blade) {
        return part(blade, 0).getComponent<MeshFilter>()->sharedMesh();
    }
    /// Checks that the blade is sliced at `width` times its authored width.
    static void expectSlicedAt(GameObject& blade, float width) {
        Mesh* mesh = shownMesh(blade);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->bounds().extents, Vec3(0.5f * width, 0.5f, 0.5f));
        EXPECT_EQ(part(blade, 0).getComponent<MeshCollider>()->sharedMesh(), mesh);
        EXPECT_EQ(part(blade, 0).getComponent<MeshCollider>()->bounds().extents.x, 0.5f * width);
        // The tip is authored at x = 0.5, so width 3 puts it at 1.5, level with the stretched
        // cube's end.
        EXPECT_EQ(part(blade, 2).transform().localPosition().x, 0.5f * width);
        const auto& meshes = blade.getComponent<MeshSlicerComponent>()->MeshDetailsList();
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_EQ(meshes[0]->SlicedMesh.get(), mesh);
        const auto* colliders = blade.getComponent<ColliderSlicerComponent>();
        ASSERT_EQ(colliders->MeshSlicerManagedMeshColliderDetailsList().size(), 1u);
        // Compares identity, not content: after loading or copying, the collider's record must
        // point to the mesh slicer's own record in the same blade, not to a duplicate or to the
        // original's.
        EXPECT_EQ(colliders->MeshSlicerManagedMeshColliderDetailsList()[0]->MeshSlicerDetails,
                  meshes[0]);
        // The collider uses the same mesh as the filter, so it is listed as managed by the mesh
        // slicer and takes over that copy instead of getting one of its own.
        EXPECT_TRUE(colliders->MeshColliderDetailsList().empty());
        EXPECT_EQ(colliders->BoxColliderDetailsList().size(), 1u);
    }
    static void resize(GameObject& blade, float width) {
        bladeOf(blade).Size = {width, 1, 1};
        bladeOf(blade).RefreshSlice();
    }
    // Looked up by name on each call, so no test has to keep a reference across openScenes.
    GameObject& blade() { return *engine().world().find("Blade"); }
};

} // namespace

TEST_F(ScenePersistenceTest, AuthoredBladeIsSlicedOnItsFirstFrame) {
    expectSlicedAt(blade(), 2);
    // Just x follows the Size: 0.2 becomes 0.4, and the other two sides stay.
    expectNear(part(blade(), 1).getComponent<BoxCollider>()->size(), {0.4f, 1, 0.2f});
    // The built-in cube is a shared asset, so slicing must leave its extents at 0.5.
    Mesh* cube = engine().assets().load<Mesh>("builtin:cube");
    EXPECT_EQ(cube->bounds().extents, Vec3(0.5f));
}

TEST_F(ScenePersistenceTest, SavedAndReloadedSceneKeepsSlicing) {
    SliceHash hash = bladeOf(blade()).PreviousHash();
    engine().scenes().save(assets().path() / "scenes/saved.json");
    std::string saved = JsonFile::read(assets().path() / "scenes/saved.json").dump();
    openScenes({{"scenes/saved.json", saved}});

    // Checked before a frame has run, so the hash and the mesh must come from the file and not
    // from a new slicing.
    EXPECT_EQ(bladeOf(blade()).PreviousHash(), hash);
    Mesh* loaded = shownMesh(blade());
    ASSERT_NE(loaded, nullptr) << "the sliced copy came back with the scene";
    EXPECT_EQ(loaded->name(), "Cube Runtime Sliced");
    frame();
    expectSlicedAt(blade(), 2);
    EXPECT_EQ(shownMesh(blade()), loaded) << "the loaded copy is rewritten, not replaced";

    // The loaded state already fits width 2; a new width shows that the restored records can still
    // drive a slicing.
    resize(blade(), 3);
    frame();
    expectSlicedAt(blade(), 3);
}

TEST_F(ScenePersistenceTest, TwoRunsSaveTheSameHashes) {
    auto savedRun = [this] {
        engine().scenes().save(assets().path() / "scenes/saved.json");
        return JsonFile::read(assets().path() / "scenes/saved.json").dump();
    };
    const std::string first = savedRun();
    // Guards the comparison below, which would also pass if the hashes were not saved at all.
    ASSERT_NE(first.find("SlicedVertHash"), std::string::npos);
    openScenes({{"scenes/blade.json", bladeScene}});
    frame();
    // The whole text is compared, so references and ordering have to come out the same as well as
    // the hashes.
    EXPECT_EQ(savedRun(), first);
}

TEST_F(ScenePersistenceTest, InstantiatedCopySlicesOnItsOwnAndSharesNoMesh) {
    GameObject* copy = engine().scenes().instantiate(blade(), {0, 5, 0}, Quat(1, 0, 0, 0));
    frame();
    expectSlicedAt(*copy, 2);
    ASSERT_NE(shownMesh(*copy), shownMesh(blade()));

    // Different widths reveal a shared mesh: the copy must reach extents 2 on x while the original
    // stays at 1.
    resize(*copy, 4);
    frame();
    expectSlicedAt(*copy, 4);
    expectSlicedAt(blade(), 2);

    Ref<Mesh> copyMesh = shownMesh(*copy);
    // Destroying the original takes its own sliced mesh along but must leave the copy's, and the
    // copy must still slice at a new width afterwards.
    SlicerController::SafeDestroy(blade());
    frame();
    EXPECT_TRUE(copyMesh);
    resize(*copy, 1);
    frame();
    expectSlicedAt(*copy, 1);
}

TEST_F(ScenePersistenceTest, MalformedRecordIsRefusedNamingTheFieldAndTheRecord) {
    // The second entry is an object written in place, with numbers for its fields, where the list
    // expects references. The path in the message counts from 0, so components/1 is the
    // MeshSlicerComponent.
    const char* broken = R"({"objects": [{"name": "Broken", "components": [
        {"type": "SlicerController"},
        {"type": "MeshSlicerComponent", "meshDetailsList": [null, {"Id": 3, "Filter": 4}]}]}]})";
    try {
        openScenes({{"scenes/broken.json", broken}});
        // Reached only if loading throws nothing; without it, an accepted scene would let the test
        // pass.
        FAIL() << "the scene was accepted";
    } catch (const SceneError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("/objects/0/components/1/meshDetailsList: "
                                         "object \"Broken\": field "
                                         "\"meshDetailsList\" of "
                                         "MeshSlicerComponent: expected a reference"));
    }
}
