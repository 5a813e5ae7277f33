/*
 * Reads small glTF and OBJ models, written into a temporary folder by each test, and checks the
 * meshes they give and the errors that unusable files raise. The glTF fixture goes through a
 * writer that collects accessors and bytes and saves them as a JSON file with a binary buffer.
 * Triangles are compared by corner positions in a canonical order, so the tests do not depend on
 * how the reader numbers its vertices. The last tests reach the same reader through a scene, where
 * a mesh is named by path and node.
 */
#include "platform/render/ModelFile.h"
#include "platform/core/SceneError.h"
#include "platform/render/MeshFilter.h"
#include "support/SceneFixture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

using platform::ModelFile;

namespace {

using Point = std::array<float, 3>;
using CornerTriangle = std::array<Point, 3>;

// Triangles of a submesh by corner positions, each rotated to start at its smallest corner
// (which keeps the winding), then sorted.
std::vector<CornerTriangle> cornerTrianglesOf(const Mesh& mesh, int subMesh) {
    // Works from positions, not indices, so it does not matter whether the reader shares or
    // repeats vertices.
    std::vector<int32_t> indices;
    mesh.getIndices(subMesh, indices);
    std::vector<CornerTriangle> triangles;
    // Written as t + 2 < size because size() - 2 would wrap round for an empty list; an incomplete
    // last triangle is left out.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        CornerTriangle triangle;
        for (size_t k = 0; k < 3; ++k) {
            Vec3 p = mesh.vertices()[static_cast<size_t>(indices[t + k])];
            triangle[k] = {p.x, p.y, p.z};
        }
        // The corners (B, C, A) and (A, B, C) become the same, while the reversed (A, C, B) stays
        // different, so a wrong winding still shows.
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()),
                    triangle.end());
        triangles.push_back(triangle);
    }
    // Makes the comparison independent of the order of the triangles within a submesh.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// Brings expected triangles into the same form as cornerTrianglesOf, so a test may list them from
// any corner and in any order.
std::vector<CornerTriangle> sorted(std::vector<CornerTriangle> triangles) {
    for (CornerTriangle& triangle : triangles)
        std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()),
                    triangle.end());
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// Whether every triangle's corners wind counter-clockwise seen from where their normals point.
bool facesAlongNormals(const Mesh& mesh) {
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        std::vector<int32_t> indices;
        mesh.getIndices(s, indices);
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            auto at = [&](size_t k) {
                return static_cast<size_t>(indices[t + k]);
            };
            const std::vector<Vec3>& p = mesh.vertices();
            // By the right-hand rule this points to the side from which the corners run
            // counter-clockwise; its length is twice the triangle's area.
            Vec3 face = glm::cross(p[at(1)] - p[at(0)], p[at(2)] - p[at(0)]);
            for (size_t k = 0; k < 3; ++k) {
                // Zero fails too, so a triangle without area or a normal lying in the face is
                // refused.
                if (glm::dot(face, mesh.normals()[at(k)]) <= 0.0f)
                    return false;
            }
        }
    }
    return true;
}

// The glTF fixture: a unit quad in the xy plane facing +z whose two triangles use different
// materials, with every vertex channel glTF holds; corner k has these values.
const std::vector<float> quadPositions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const std::vector<float> quadNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
// The handedness in w is -1, so that a reader which dropped it or assumed 1 would be caught.
const std::vector<float> quadTangents = {1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1};
// Each corner has its own colour and the last one an alpha of 0.5, so mixed-up corners or a lost
// alpha show.
const std::vector<float> quadColors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0.5f};
const std::vector<float> quadUv0 = {0, 0, 1, 0, 1, 1, 0, 1};
// Differs from the first set at every corner, so swapped texture sets show.
const std::vector<float> quadUv1 = {0.5f, 0.25f, 0.25f, 0.5f, 0, 0.75f, 1, 1};

// A glTF 2 file built from plain arrays, with its buffer in a .bin file beside it.
class GltfWriter {
public:
    GltfWriter() { json_ = {{"asset", {{"version", "2.0"}}}, {"scene", 0}}; }

    /// Appends an accessor of floats of `type` ("VEC3", ...) and returns its index.
    int floats(const std::vector<float>& values, const std::string& type, int components) {
        // The count is of elements, not floats: 12 values with 3 components make 4.
        nlohmann::json accessor = {{"componentType", 5126},
                                   {"count", values.size() / static_cast<size_t>(components)},
                                   {"type", type}};
        // Looking up a missing key gives a JSON null, which counts as empty, so this holds for the
        // first accessor only; normals are VEC3 as well but come later.
        if (type == "VEC3" && json_["accessors"].empty()) {
            // glTF asks for the bounds of positions; the fixture's positions come first.
            accessor["min"] = {0, 0, 0};
            // Must agree with quadPositions, which span 0 to 1 in x and y and stay at 0 in z.
            accessor["max"] = {1, 1, 0};
        }
        return add(values.data(), values.size() * sizeof(float), accessor);
    }
    int indices(const std::vector<uint32_t>& values) {
        return add(values.data(), values.size() * sizeof(uint32_t),
                   {{"componentType", 5125}, {"count", values.size()}, {"type", "SCALAR"}});
    }
    // Lets a fixture add meshes, nodes and scenes directly; the buffer entry is filled in by
    // write().
    nlohmann::json& json() { return json_; }

    /// Writes `name` and the buffer as `bufferName`, both relative to `dir` (the buffer's name
    /// is written into the file relative to the file's folder).
    std::filesystem::path write(const TempDirectory& dir, const std::string& name,
                                const std::string& bufferUri) {
        // Set here because the buffer's length is final only once all accessors have been added.
        json_["buffers"] = {{{"byteLength", buffer_.size()}, {"uri", bufferUri}}};
        std::filesystem::path file = dir.write(name, json_.dump(1));
        // For "models/blade.gltf" and "../blade.bin" the joined path normalises to "blade.bin",
        // which puts the buffer beside the models folder, where the URI points.
        dir.write(
            (std::filesystem::path(name).parent_path() / bufferUri).lexically_normal().string(),
            buffer_);
        return file;
    }

private:
    int add(const void* data, size_t bytes, nlohmann::json accessor) {
        // The offset is taken before the bytes are appended: the first 12 floats start at 0 and
        // end at 48, where the next view begins. All values are 4 bytes wide, so each view stays
        // aligned without padding.
        json_["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", buffer_.size()}, {"byteLength", bytes}});
        buffer_.append(static_cast<const char*>(data), bytes);
        // Each accessor gets a view of its own, the one just added.
        accessor["bufferView"] = json_["bufferViews"].size() - 1;
        json_["accessors"].push_back(accessor);
        return static_cast<int>(json_["accessors"].size() - 1);
    }

    nlohmann::json json_;
    std::string buffer_;
};

// Node "Blade" (moved up 5) holds the quad; its child "Handle" holds the same quad moved 2
// along z and mirrored in x. The first triangle uses material 1, the second material 0.
std::filesystem::path writeBladeGltf(const TempDirectory& dir, const std::string& name,
                                     const std::string& bufferUri = "blade.bin") {
    GltfWriter gltf;
    // A braced list is evaluated from left to right, so the positions become the first accessor
    // and get the bounds that floats() writes.
    nlohmann::json attributes = {
        {"POSITION", gltf.floats(quadPositions, "VEC3", 3)},
        {"NORMAL", gltf.floats(quadNormals, "VEC3", 3)},
        {"TANGENT", gltf.floats(quadTangents, "VEC4", 4)},
        {"COLOR_0", gltf.floats(quadColors, "VEC4", 4)},
        {"TEXCOORD_0", gltf.floats(quadUv0, "VEC2", 2)},
        {"TEXCOORD_1", gltf.floats(quadUv1, "VEC2", 2)},
    };
    nlohmann::json& json = gltf.json();
    // Both primitives use the same vertex accessors and differ only in indices and material.
    // Material 1 comes first on purpose, so that order of use and order in the file can be told
    // apart.
    json["meshes"] = {
        {{"name", "quad"},
         {"primitives",
          {{{"attributes", attributes}, {"indices", gltf.indices({0, 1, 2})}, {"material", 1}},
           {{"attributes", attributes}, {"indices", gltf.indices({0, 2, 3})}, {"material", 0}}}}}};
    json["materials"] = {{{"name", "steel"}}, {{"name", "wood"}}};
    // The child is named by its index: Handle is node 1. Its placement in the file is therefore
    // Blade's move followed by its own, at (0, 5, 2) and mirrored.
    json["nodes"] = {
        {{"name", "Blade"}, {"mesh", 0}, {"translation", {0, 5, 0}}, {"children", {1}}},
        {{"name", "Handle"}, {"mesh", 0}, {"translation", {0, 0, 2}}, {"scale", {-1, 1, 1}}}};
    // Only Blade is a root; Handle is reached through it.
    json["scenes"] = {{{"nodes", {0}}}};
    return gltf.write(dir, name, bufferUri);
}

// The fixture's corner whose position is `p`.
size_t cornerAt(Vec3 p) {
    for (size_t k = 0; k < 4; ++k) {
        // Exact comparison works because the fixture's coordinates are all 0 or 1.
        if (p == Vec3(quadPositions[3 * k], quadPositions[3 * k + 1], quadPositions[3 * k + 2]))
            return k;
    }
    // Fails the test without ending it; corner 0 is returned so that the caller still has a valid
    // index.
    ADD_FAILURE() << "no corner at " << p.x << ", " << p.y << ", " << p.z;
    return 0;
}

} // namespace

TEST(ModelFile, AGltfNodeReadsEveryChannelAndOneSubmeshPerMaterialInItsOwnFrame) {
    TempDirectory dir;
    // Handle's move and mirroring must not appear below, since a node asked for by name is read
    // without its own placement.
    std::unique_ptr<Mesh> mesh = ModelFile::readMesh(writeBladeGltf(dir, "blade.gltf"), "Handle");

    EXPECT_EQ(mesh->name(), "Handle");
    ASSERT_EQ(mesh->subMeshCount(), 2) << "one per material";
    using T = std::vector<CornerTriangle>;
    EXPECT_EQ(cornerTrianglesOf(*mesh, 0), sorted(T{{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}))
        << "the material used first comes first";
    EXPECT_EQ(cornerTrianglesOf(*mesh, 1), sorted(T{{{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}}));
    EXPECT_EQ(mesh->topology(0), Topology::Triangles);

    ASSERT_EQ(mesh->uvDimension(0), 2);
    ASSERT_EQ(mesh->uvDimension(1), 2);
    std::vector<Vec2> uv0;
    std::vector<Vec2> uv1;
    mesh->getUVs(0, uv0);
    mesh->getUVs(1, uv1);
    // Three for each submesh: the corners 0 and 2, which both triangles use, appear once in each.
    ASSERT_EQ(mesh->vertexCount(), 6);
    ASSERT_EQ(mesh->tangents().size(), 6u);
    ASSERT_EQ(mesh->colors().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // Finds the fixture's corner by position, as the order of the mesh's vertices is not
        // assumed.
        size_t k = cornerAt(mesh->vertices()[i]);
        EXPECT_EQ(mesh->normals()[i], Vec3(0, 0, 1));
        EXPECT_EQ(mesh->tangents()[i], Vec4(1, 0, 0, -1)) << "w keeps the handedness";
        EXPECT_EQ(mesh->colors()[i], (Rgba{quadColors[4 * k], quadColors[4 * k + 1],
                                           quadColors[4 * k + 2], quadColors[4 * k + 3]}));
        // glTF counts v from the top, so it is flipped: the second set's (0.5, 0.25) at corner 0
        // reads as (0.5, 0.75).
        EXPECT_EQ(uv0[i], Vec2(quadUv0[2 * k], 1 - quadUv0[2 * k + 1]))
            << "texture coordinates have their origin bottom left";
        EXPECT_EQ(uv1[i], Vec2(quadUv1[2 * k], 1 - quadUv1[2 * k + 1]));
    }
}

TEST(ModelFile, TheWholeFileMergesNodesInTheFileFrameAndANodeBringsItsChildren) {
    TempDirectory dir;
    std::filesystem::path file = writeBladeGltf(dir, "blade.gltf");
    // An empty node name asks for the whole file.
    std::unique_ptr<Mesh> whole = ModelFile::readMesh(file, "");
    std::unique_ptr<Mesh> blade = ModelFile::readMesh(file, "Blade");

    EXPECT_EQ(whole->name(), "blade") << "named after the file";
    ASSERT_EQ(whole->subMeshCount(), 2);
    using T = std::vector<CornerTriangle>;
    // Mirrored and moved, the corners (0, 0, 0), (1, 0, 0) and (1, 1, 0) land on (0, 5, 2), (-1,
    // 5, 2) and (-1, 6, 2). Mirroring turns the face round, so the last two are swapped to keep it
    // facing +z.
    EXPECT_EQ(cornerTrianglesOf(*whole, 0),
              sorted(T{{{{0, 5, 0}, {1, 5, 0}, {1, 6, 0}}}, {{{0, 5, 2}, {-1, 6, 2}, {-1, 5, 2}}}}))
        << "the mirrored child's triangle is wound the other way round";
    EXPECT_EQ(cornerTrianglesOf(*whole, 1),
              sorted(T{{{{0, 5, 0}, {1, 6, 0}, {0, 6, 0}}}, {{{0, 5, 2}, {0, 6, 2}, {-1, 6, 2}}}}));
    EXPECT_TRUE(facesAlongNormals(*whole));
    for (int i = 0; i < whole->vertexCount(); ++i) {
        // Only Handle's vertices lie at z 2, so the z tells which node a vertex came from.
        bool mirrored = whole->vertices()[i].z == 2;
        // Mirroring x reverses the tangent and also changes the handedness, so w goes from -1 to
        // 1.
        EXPECT_EQ(whole->tangents()[i], mirrored ? Vec4(-1, 0, 0, 1) : Vec4(1, 0, 0, -1));
    }

    ASSERT_EQ(blade->vertexCount(), whole->vertexCount());
    // Blade's own move of 5 is left out of the named mesh, while Handle's placement relative to
    // Blade stays in. The comparison by index relies on both reads giving the vertices in the same
    // order.
    for (int i = 0; i < whole->vertexCount(); ++i)
        EXPECT_EQ(blade->vertices()[i] + Vec3(0, 5, 0), whole->vertices()[i])
            << "a named node is read in its own frame";
}

TEST(ModelFile, AnObjFileReadsPositionsNormalsUvsAndOneSubmeshPerUsemtl) {
    TempDirectory dir;
    // The library lists blue first, but red is used first.
    dir.write("models/blade.mtl", "newmtl blue\nKd 0 0 1\nnewmtl red\nKd 1 0 0\n");
    // OBJ indices count through the whole file, not per object: Handle's faces use positions 5 to
    // 7 but the texture coordinates and normal listed under Blade.
    std::filesystem::path file = dir.write("models/blade.obj", R"(mtllib blade.mtl
o Blade
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 0.25
vt 0 1
vn 0 0 1
usemtl red
f 1/1/1 2/2/1 3/3/1
usemtl blue
f 1/1/1 3/3/1 4/4/1
o Handle
v 0 0 1
v 1 0 1
v 1 1 1
usemtl red
f 5/1/1 6/2/1 7/3/1
)");
    std::unique_ptr<Mesh> whole = ModelFile::readMesh(file, "");
    std::unique_ptr<Mesh> handle = ModelFile::readMesh(file, "Handle");

    ASSERT_EQ(whole->subMeshCount(), 2);
    using T = std::vector<CornerTriangle>;
    // Both objects use red, so their triangles share the first submesh.
    EXPECT_EQ(cornerTrianglesOf(*whole, 0),
              sorted(T{{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}, {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}}}));
    EXPECT_EQ(cornerTrianglesOf(*whole, 1), sorted(T{{{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}}));
    // Channels that the file does not have stay empty; none are made up.
    EXPECT_TRUE(whole->tangents().empty());
    EXPECT_TRUE(whole->colors().empty());
    EXPECT_EQ(whole->uvDimension(0), 2);
    EXPECT_EQ(whole->uvDimension(1), 0);
    std::vector<Vec2> uvs;
    whole->getUVs(0, uvs);
    for (int i = 0; i < whole->vertexCount(); ++i) {
        EXPECT_EQ(whole->normals()[i], Vec3(0, 0, 1));
        // Each corner's texture coordinate is its x and y, but for v = 0.25 at (1, 1).
        Vec3 p = whole->vertices()[i];
        // The values are as written in the file: OBJ already counts v from the bottom, so unlike
        // glTF nothing is flipped. The 0.25 is there because a flipped v would otherwise be harder
        // to tell from a right one.
        EXPECT_EQ(uvs[i], p.x == 1 && p.y == 1 ? Vec2(1, 0.25f) : Vec2(p.x, p.y));
    }

    // Handle has no blue faces, so it gets no empty submesh for that material.
    ASSERT_EQ(handle->subMeshCount(), 1);
    EXPECT_EQ(cornerTrianglesOf(*handle, 0), sorted(T{{{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}}}));
}

namespace {

// One model that must be refused: `write` creates its files in the given folder and returns the
// path to read, and every string in `expected` must occur in the error.
struct BadModel {
    const char* what;
    std::function<std::filesystem::path(const TempDirectory&)> write;
    std::string nodeName;
    std::vector<std::string> expected;
};

std::filesystem::path writeSparse(const TempDirectory& dir, const std::string& name,
                                  std::uintmax_t bytes) {
    std::filesystem::path file = dir.write(name, "");
    // Growing an empty file sets its size without writing the bytes, so a file above the limit
    // costs little.
    std::filesystem::resize_file(file, bytes);
    return file;
}

const std::vector<BadModel> badModels = {
    {"missing node name",
     [](const TempDirectory& dir) { return writeBladeGltf(dir, "blade.gltf"); },
     "Sword",
     {"no mesh named \"Sword\"", "the file has: Blade, Handle"}},
    {"garbage glTF",
     [](const TempDirectory& dir) { return dir.write("junk.gltf", "{\"asset\": nonsense"); },
     "",
     {"cannot read the model"}},
    {"garbage binary glTF",
     [](const TempDirectory& dir) {
         // The length is given because the text holds zero bytes, at the first of which a plain C
         // string would end.
         return dir.write("junk.glb", std::string("glTF\x02\0\0\0", 8));
     },
     "",
     {"cannot read the model"}},
    {"binary glTF announcing a chunk beyond the file",
     [](const TempDirectory& dir) {
         // The chunk's length field at byte 12 is little-endian and claims 2147483647 bytes in a
         // file of 20. The length passed here again keeps the zero bytes.
         return dir.write("claims.glb",
                          std::string("glTF\x02\0\0\0\x14\0\0\0\xff\xff\xff\x7fJSON", 20));
     },
     "",
     {"binary glTF chunk at byte 12 announces 2147483647 bytes"}},
    {"glTF naming an accessor it lacks",
     [](const TempDirectory& dir) {
         // Valid JSON whose mesh refers to accessor 3 while the file has no accessors at all, so
         // the fault lies in the references and not in the syntax.
         return dir.write("broken.gltf", R"({"asset": {"version": "2.0"}, "scene": 0,
             "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
             "meshes": [{"primitives": [{"attributes": {"POSITION": 3}}]}]})");
     },
     "",
     {"cannot read the model: ", "accessors"}},
    {"file above the size limit",
     [](const TempDirectory& dir) {
         // One byte too many: 64 MiB is 67108864 bytes.
         return writeSparse(dir, "huge.obj", ModelFile::maxFileBytes + 1);
     },
     "",
     {"67108865 bytes, above the limit of 64 MiB"}},
    {"buffer above the size limit",
     [](const TempDirectory& dir) {
         std::filesystem::path file = writeBladeGltf(dir, "blade.gltf", "big.bin");
         // Grown after the model was written, so the model still states the small length; the
         // refusal must come from the size of the file on disk.
         std::filesystem::resize_file(dir.path() / "big.bin", ModelFile::maxFileBytes + 1);
         return file;
     },
     "",
     {"refers to", "big.bin, which has 67108865 bytes, above the limit of 64 MiB"}},
    {"buffer outside the model's folder",
     [](const TempDirectory& dir) {
         // The buffer does exist, one folder above the model, so the refusal is about where it
         // lies and not about a missing file.
         return writeBladeGltf(dir, "models/blade.gltf", "../blade.bin");
     },
     "",
     {"blade.bin, outside the model's folder"}},
    {"material library that is a FIFO",
     [](const TempDirectory& dir) {
         // Opening a FIFO for reading normally waits for a writer, and none comes here, so a
         // reader that did not look at the file type first would hang the test.
         mkfifo((dir.path() / "pipe.mtl").c_str(), 0600);
         return dir.write("piped.obj", "mtllib pipe.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
     },
     "",
     {"refers to", "pipe.mtl: a FIFO; expected a regular file"}},
    {"model that is a FIFO",
     [](const TempDirectory& dir) {
         // The same for the model itself, which must be checked before it is opened.
         mkfifo((dir.path() / "pipe.obj").c_str(), 0600);
         return dir.path() / "pipe.obj";
     },
     "",
     {"pipe.obj: a FIFO; expected a regular file"}},
    {"extension not accepted",
     [](const TempDirectory& dir) { return dir.write("blade.stl", "solid blade\n"); },
     "",
     {"model files must end in .gltf, .glb, .obj, .fbx"}},
    {"node without triangles",
     [](const TempDirectory& dir) {
         // Wire consists of a single line element; the triangle belongs to Face, so the file as a
         // whole is readable and only the named node has nothing to give.
         return dir.write("wire.obj",
                          "v 0 0 0\nv 1 0 0\nv 1 1 0\no Wire\nl 1 2\no Face\nf 1 2 3\n");
     },
     "Wire",
     {"no triangles in \"Wire\""}},
};

class BadModelFile : public ::testing::TestWithParam<BadModel> {};

} // namespace

TEST_P(BadModelFile, IsASceneErrorNamingTheFileAndTheFault) {
    const BadModel& bad = GetParam();
    TempDirectory dir;
    // The folder must stay alive until the read is over, since the case's files lie in it.
    std::filesystem::path file = bad.write(dir);
    try {
        ModelFile::readMesh(file, bad.nodeName);
        // Reached only if nothing was thrown. It returns from the test and throws nothing itself,
        // so the handler below does not see it.
        FAIL() << bad.what << ": the file was read";
    } catch (const SceneError& error) {
        std::string message = error.what();
        // The path comes first, so whoever reads the message knows which file to mend.
        EXPECT_TRUE(message.starts_with(file.string() + ": ")) << message;
        for (const std::string& part : bad.expected)
            EXPECT_NE(message.find(part), std::string::npos)
                << bad.what << ": \"" << part << "\" not in: " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadModelFile, ::testing::ValuesIn(badModels),
                         [](const ::testing::TestParamInfo<BadModel>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "garbage glTF" becomes "garbage_glTF". The names must
                             // also be unique: two cases may not differ in punctuation alone.
                             std::string name = param.param.what;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

namespace {

// Starts an engine on a project with one scene, whose only object has a mesh filter naming the
// given mesh.
class ModelScene : public SceneFixture {
protected:
    void start(const std::string& mesh) {
        // The model is written before the engine starts, so it is in place when a test opens the
        // scene.
        writeBladeGltf(assets_, "models/blade.gltf");
        SceneFixture::start({{"scenes/level.json", R"({"objects": [{"name": "Sword",
            "components": [{"type": "MeshFilter", "mesh": ")" +
                                                       mesh + R"("}]}]})"}});
    }
};

} // namespace

TEST_F(ModelScene, AMeshFilterTakesAMeshByFilePathAndNodeName) {
    // The part after # names the node; the part before it is the model's path.
    start("models/blade.gltf#Handle");
    engine().scenes().open(0);
    GameObject* sword = engine().world().find("Sword");
    ASSERT_NE(sword, nullptr);
    const Mesh* mesh = sword->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "Handle");
    // Six vertices are Handle's alone; Blade, which brings its child along, has twice as many
    // triangles.
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(mesh->subMeshCount(), 2);
}

TEST_F(ModelScene, AMissingNodeNameRefusesTheSceneNamingTheFieldAndTheFile) {
    start("models/blade.gltf#Sword");
    try {
        engine().scenes().open(0);
        FAIL() << "the scene loaded";
    } catch (const SceneError& error) {
        std::string message = error.what();
        // The place in the scene file is given as a path of keys and indices: first object, first
        // component, its mesh field.
        EXPECT_NE(message.find("/objects/0/components/0/mesh"), std::string::npos) << message;
        EXPECT_NE(message.find("blade.gltf: no mesh named \"Sword\""), std::string::npos)
            << message;
    }
}

TEST_F(ModelScene, AnObjWhoseMaterialLibraryIsMissingGivesItsMesh) {
    // The model names a library that is not written. That is tolerated, unlike a library that
    // exists but is not a regular file, because the mesh needs only the geometry.
    assets_.write("models/bar.obj", "mtllib bar.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Without a # part the whole file is taken.
    start("models/bar.obj");
    engine().scenes().open(0);
    GameObject* sword = engine().world().find("Sword");
    ASSERT_NE(sword, nullptr);
    const Mesh* mesh = sword->getComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 3);
}
