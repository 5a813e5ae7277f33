/*
 * Checks which render data a renderer or filter shares and which it owns. Asking for an object's
 * own material or mesh copies the shared one on first access and puts the copy in its place, so
 * later edits stay with that object; assigning a new shared asset drops the copy. Property blocks
 * are stored per material slot and typed by name. Each fixture test runs in an engine of its own,
 * and the assets are locals that the components refer to by pointer.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/SceneReader.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A function, so that the fixture can pass changed options in its member initialiser.
EngineOptions quietOptions() {
    EngineOptions options;
    options.echoLog = false;
    return options;
}

class MeshRendererTest : public ::testing::Test {
protected:
    Engine engine{quietOptions()};
};

} // namespace

TEST_F(MeshRendererTest, OwnMaterialIsACopyMadeOnceAndLeavesTheSharedOneAlone) {
    Material shared;
    shared.setName("Ball");
    shared.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    auto* first = engine.world().createObject("A")->addComponent<MeshRenderer>();
    auto* second = engine.world().createObject("B")->addComponent<MeshRenderer>();
    first->setSharedMaterial(&shared);
    second->setSharedMaterial(&shared);

    // The first access makes the copy and installs it, so from here on the shared getter returns
    // it too.
    Material* own = first->material();
    own->setColor({1.0f, 0.0f, 0.0f, 1.0f});

    EXPECT_NE(own, &shared);
    EXPECT_EQ(first->material(), own) << "the copy is made on first access only";
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(own->name(), "Ball (Instance)");
    // The edit went to the copy: neither the shared material nor the second renderer, which still
    // points at it, sees the red.
    EXPECT_EQ(shared.color(), (Rgba{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(second->sharedMaterial(), &shared);
}

TEST_F(MeshRendererTest, OwnMaterialFollowsANewSharedMaterial) {
    Material a;
    Material b;
    b.setColor({0.0f, 1.0f, 0.0f, 1.0f});
    auto* renderer = engine.world().createObject("A")->addComponent<MeshRenderer>();
    // With no shared material there is nothing to copy, so the answer is null and no default is
    // made.
    EXPECT_EQ(renderer->material(), nullptr);
    renderer->setSharedMaterial(&a);
    Material* fromA = renderer->material();
    // Replaces the copy made from the first material, so the next access copies afresh from this
    // one.
    renderer->setSharedMaterial(&b);
    Material* fromB = renderer->material();
    EXPECT_NE(fromB, fromA);
    // The green shows that the new copy was taken from the second material.
    EXPECT_EQ(fromB->color(), b.color());
}

TEST_F(MeshRendererTest, PropertyBlocksArePerSlotAndReadBackAsStored) {
    auto* renderer = engine.world().createObject("A")->addComponent<MeshRenderer>();
    MaterialPropertyBlock block;
    block.setColor("_Color", {1.0f, 0.5f, 0.0f, 1.0f});
    block.setFloat("_Glow", 2.0f);
    // Slot 1 is set although the renderer has been given no materials.
    renderer->setPropertyBlock(block, 1);

    MaterialPropertyBlock read;
    // A leftover entry, to show that reading a slot replaces the block's content and does not
    // merge into it.
    read.setFloat("stale", 1.0f);
    renderer->getPropertyBlock(read, 0);
    EXPECT_TRUE(read.isEmpty()) << "a slot without overrides reads empty";
    EXPECT_FALSE(renderer->hasPropertyBlock(0));
    renderer->getPropertyBlock(read, 1);
    EXPECT_EQ(read, block);
    EXPECT_TRUE(renderer->hasPropertyBlock(1));
    // A slot that was not set empties the block as well, which still held slot 1's values.
    renderer->getPropertyBlock(read, 7);
    EXPECT_TRUE(read.isEmpty());
}

TEST(MaterialPropertyBlock, ValuesAreReadBackByNameAndKind) {
    MaterialPropertyBlock block;
    block.setVector("_Tint", {1, 2, 0, 0});
    block.setColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(block.getVector("_Tint"), Vec4(1, 2, 0, 0));
    EXPECT_EQ(block.getColor("_Color"), (Rgba{0.1f, 0.2f, 0.3f, 0.4f}));
    // The getters return an optional, which is empty both for a missing name and for a value of
    // another kind.
    EXPECT_FALSE(block.getColor("_Tint")) << "a vector is not read back as a colour";
    EXPECT_FALSE(block.getFloat("_Missing"));
    // A name holds one value of one kind, so this float also removes the vector stored under it.
    block.setFloat("_Tint", 3.0f);
    EXPECT_EQ(block.getFloat("_Tint"), 3.0f) << "setting a name again replaces it";
    EXPECT_FALSE(block.getVector("_Tint"));
}

TEST_F(MeshRendererTest, OwnMeshIsACopyMadeOnceAndLeavesTheSharedOneAlone) {
    Mesh shared;
    shared.setName("Blade");
    std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shared.setVertices(positions);
    auto* filter = engine.world().createObject("A")->addComponent<MeshFilter>();
    EXPECT_EQ(filter->mesh(), nullptr);
    filter->setSharedMesh(&shared);

    Mesh* own = filter->mesh();
    // The same triangle moved 5 along x, so an edit that leaked into the shared mesh would show in
    // its positions.
    std::vector<Vec3> moved{{5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    own->setVertices(moved);

    EXPECT_NE(own, &shared);
    EXPECT_EQ(filter->mesh(), own);
    EXPECT_EQ(filter->sharedMesh(), own);
    EXPECT_EQ(own->name(), "Blade (Instance)");
    EXPECT_EQ(shared.vertices(), positions);
}

TEST_F(MeshRendererTest, SceneFilesNameMaterialsAndEnabledFlag) {
    Material material;
    auto* object = engine.world().createObject("A");
    auto* renderer = object->addComponent<MeshRenderer>();
    // The empty second slot must survive the copying, so that the materials after a gap keep their
    // slots.
    renderer->setSharedMaterials({&material, nullptr});
    renderer->setEnabled(false);

    GameObject* copy = engine.scenes().instantiate(*object);
    auto* copied = copy->getComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->enabled());
    std::vector<Material*> slots;
    // The copy refers to the same material by pointer; materials are not duplicated along with the
    // object.
    copied->getSharedMaterials(slots);
    EXPECT_EQ(slots, (std::vector<Material*>{&material, nullptr}));
}
