// Meshes made at run time go with the scene format: a saved scene carries their data and a
// loaded one has them back, an instantiated copy gets meshes of its own, a mesh that can no
// longer be read stays out, and a malformed embedded mesh is refused with its place.

#include "support/SceneFixture.h"

#include "platform/core/SceneError.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/JsonFile.h"

#include <gmock/gmock.h>

#include <string>

using namespace platform;

namespace {

// Starts on a scene without objects, so a saved scene holds just what the test made. A test makes
// a mesh, shows it on an object, sends it through saving or instantiation and compares what comes
// out with what went in.
class EmbeddedMeshTest : public SceneFixture {
protected:
    void SetUp() override { start({{"scenes/empty.json", R"({"objects": []})"}}); }

    /// Four vertices with normals and two texture channels; a triangle submesh and a line
    /// submesh with a base vertex.
    Mesh* madeMesh() {
        auto mesh = std::make_unique<Mesh>();
        mesh->setName("Made");
        // Each per-vertex list below has four entries to match these vertices. The last vertex
        // lies at z = 2, off the plane of the others, which gives the mesh some depth.
        mesh->setVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, 2}});
        mesh->setNormals(std::vector<Vec3>(4, Vec3(0, 0, 1)));
        mesh->setUVs(0, std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}});
        // Channel 1 stays unset between channels 0 and 2, so a channel has to keep its number and
        // not just its place in the list. This one has three components where channel 0 has two.
        mesh->setUVs(2, std::vector<Vec3>{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}});
        mesh->setSubMeshCount(2);
        mesh->setIndices(0, std::vector<int32_t>{0, 1, 2}, Topology::Triangles);
        // The last argument is the base vertex: indices 0 and 2 with base 1 name vertices 1 and 3,
        // the highest there is. Losing the base would draw a different line.
        mesh->setIndices(1, std::vector<int32_t>{0, 2}, Topology::Lines, true, 1);
        mesh->markDynamic();
        // The world takes ownership; the returned pointer is only for use while that world exists.
        return engine().world().adopt(std::move(mesh));
    }
    // Puts the same mesh in two components, so a test can check that both still refer to one mesh
    // after loading or copying.
    GameObject* showing(Mesh* mesh) {
        GameObject* object = engine().world().createObject("Shown");
        object->addComponent<MeshFilter>()->setSharedMesh(mesh);
        object->addComponent<MeshCollider>()->setSharedMesh(mesh);
        return object;
    }
    // Compares content, not identity, so it suits a mesh and its copy in another engine.
    static void expectSameData(const Mesh& a, const Mesh& b) {
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.isDynamic(), b.isDynamic());
        EXPECT_EQ(a.vertices(), b.vertices());
        EXPECT_EQ(a.normals(), b.normals());
        EXPECT_EQ(a.bounds(), b.bounds());
        for (int channel = 0; channel < Mesh::uvChannelCount; ++channel)
            EXPECT_EQ(a.uvDimension(channel), b.uvDimension(channel)) << "channel " << channel;
        // Vec4 has room for all three components of channel 2.
        std::vector<Vec4> uvsA, uvsB;
        a.getUVs(2, uvsA);
        b.getUVs(2, uvsB);
        EXPECT_EQ(uvsA, uvsB);
        // An ASSERT leaves only this helper, but that is enough to keep the loop from asking b for
        // a submesh it does not have.
        ASSERT_EQ(a.subMeshCount(), b.subMeshCount());
        for (int s = 0; s < a.subMeshCount(); ++s) {
            EXPECT_EQ(a.subMesh(s).topology, b.subMesh(s).topology);
            EXPECT_EQ(a.subMesh(s).indices, b.subMesh(s).indices);
            EXPECT_EQ(a.subMesh(s).baseVertex, b.subMesh(s).baseVertex);
        }
    }
    /// Saves the current scene and opens the saved file as the only scene of a new engine.
    void saveAndReopen() {
        engine().scenes().save(assets_.path() / "scenes/saved.json");
        // The text is taken into memory before start() sets up the new engine. Pointers into the
        // old engine must not be used after that.
        std::string saved = JsonFile::read(assets_.path() / "scenes/saved.json").dump();
        start({{"scenes/saved.json", saved}});
        engine().scenes().open(0);
    }
};

// The name becomes the end of the test's name, the data is pasted unquoted into the scene as JSON,
// and the message is a part of the expected error.
struct MalformedCase {
    const char* name;
    const char* data;
    const char* message;
};

class MalformedEmbeddedMeshTest : public SceneFixture,
                                  public ::testing::WithParamInterface<MalformedCase> {};

} // namespace

TEST_F(EmbeddedMeshTest, SavedSceneCarriesItsRunTimeMeshesAndLoadsThemBack) {
    Mesh* made = madeMesh();
    showing(made);
    // The test owns this duplicate, so it is still there to compare with once saveAndReopen() has
    // replaced the engine that held the made mesh.
    auto original = made->duplicate();
    saveAndReopen();

    GameObject* loaded = engine().world().find("Shown");
    ASSERT_NE(loaded, nullptr);
    Mesh* mesh = loaded->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    expectSameData(*original, *mesh);
    EXPECT_EQ(loaded->getComponent<MeshCollider>()->sharedMesh(), mesh) << "one mesh, two uses";
}

TEST_F(EmbeddedMeshTest, InstantiatedCopyGetsMeshesOfItsOwn) {
    Mesh* made = madeMesh();
    GameObject* original = showing(made);
    GameObject* copy = engine().scenes().instantiate(*original);

    Mesh* copied = copy->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(copied, made);
    expectSameData(*made, *copied);
    EXPECT_EQ(copy->getComponent<MeshCollider>()->sharedMesh(), copied);
    // Editing the copy must leave vertex 0 of the original at the origin, which proves that the
    // two share no vertex storage.
    copied->editVertices()[0] = {9, 9, 9};
    EXPECT_EQ(made->vertices()[0], Vec3(0, 0, 0));
}

TEST_F(EmbeddedMeshTest, MeshThatCanNoLongerBeReadStaysOut) {
    Mesh* made = madeMesh();
    // After upload(false) the mesh data can no longer be read. Instantiation then hands on the
    // same pointer, and saving leaves the mesh out, so the object comes back with a null mesh in
    // its filter.
    made->upload(false);
    GameObject* original = showing(made);
    EXPECT_EQ(engine().scenes().instantiate(*original)->getComponent<MeshFilter>()->sharedMesh(),
              made)
        << "a copy shares what cannot change";
    saveAndReopen();
    EXPECT_EQ(engine().world().find("Shown")->getComponent<MeshFilter>()->sharedMesh(), nullptr);
}

TEST_P(MalformedEmbeddedMeshTest, IsRefusedNamingItsPlace) {
    const MalformedCase& c = GetParam();
    // Wraps the case's data as asset "1" and has a MeshFilter refer to it, so the scene is well
    // formed apart from the mesh data itself.
    std::string scene = std::string(R"({"assets": [{"id": "1", "type": "Mesh", "data": )") +
                        c.data + R"(}], "objects": [{"name": "Shown", "components": [)" +
                        R"({"type": "MeshFilter", "mesh": {"asset": "1"}}]}]})";
    start({{"scenes/bad.json", scene}});
    try {
        engine().scenes().open(0);
        FAIL() << "the scene was accepted";
    } catch (const SceneError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    }
    // The object that refers to the bad mesh must not be left in the world either.
    EXPECT_EQ(engine().world().find("Shown"), nullptr);
}

// In the first case indices 0 and 1 with base vertex 1 name vertices 1 and 2, but two vertices
// allow only 0 and 1. In the second, one vertex needs three normal numbers and gets two. The
// lambda's names must be unique and free of spaces, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedEmbeddedMeshTest,
    ::testing::Values(
        MalformedCase{"IndexBeyondTheVertices",
                      R"({"vertices": [0, 0, 0, 1, 0, 0], "subMeshes": [{"topology": "lines",
                          "baseVertex": 1, "indices": [0, 1]}]})",
                      "/assets/0/data: asset \"1\" (Mesh): expected indices that, with the base "
                      "vertex, name one of the 2 vertices"},
        MalformedCase{"NormalsOfAnotherCount", R"({"vertices": [0, 0, 0], "normals": [0, 1]})",
                      "\"normals\" as a flat list of numbers, 3 per vertex"},
        MalformedCase{"UnknownKey", R"({"vertices": [], "weights": []})",
                      "the keys of a mesh, not \"weights\""},
        MalformedCase{"ChannelOutOfRange",
                      R"({"vertices": [0, 0, 0], "uvs": [{"channel": 8, "dimension": 2,
                          "values": [0, 0]}]})",
                      "a texture channel number from 0 to 7"},
        MalformedCase{"UnknownTopology",
                      R"({"vertices": [0, 0, 0], "subMeshes": [{"topology": "fans",
                          "baseVertex": 0, "indices": [0]}]})",
                      "expected a topology"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EmbeddedMeshTest, ReferenceToAMissingSceneAssetIsRefused) {
    start({{"scenes/bad.json",
            R"({"objects": [{"name": "Shown", "components": [{"type": "MeshFilter",
                "mesh": {"asset": "7"}}]}]})"}});
    // The inner catch checks the message and throws the error on, so that EXPECT_THROW can check
    // its type and also fails if nothing was thrown.
    EXPECT_THROW(
        {
            try {
                engine().scenes().open(0);
            } catch (const SceneError& error) {
                EXPECT_THAT(error.what(), ::testing::HasSubstr("no asset has id \"7\""));
                throw;
            }
        },
        SceneError);
}
