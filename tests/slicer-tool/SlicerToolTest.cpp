// The slicer tool on small models written here: the positions come back as the vertex mapping
// gives them, everything else as it was; refused input exits 2 and writes nothing.

#include "SlicerToolFixture.h"

#include "support/CommaLocale.h"
#include "support/TempDirectory.h"

#include "ModelReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sys/stat.h>

using namespace platform;

namespace {

// With --size 2,1,1 --slices 0.5,1,1 on a model from x = -0.5 to 0.5 the slice planes lie at
// x = -0.25 and 0.25: the ends move out by 0.5, the middle is scaled by 2 about the centre.
const std::map<float, float> slicedX{{-0.5f, -1.0f}, {0.1f, 0.2f}, {0.3f, 0.8f}, {0.5f, 1.0f}};
// Size and slices are 1 in y and z, so x is the one coordinate that changes.
const std::string stretch = "--size 2,1,1 --slices 0.5,1,1";

// A box from -0.5 to 0.5 whose front (z = 0.5) and back faces are strips of quads across the
// slice planes; every vertex has a normal and texture coordinates.
struct Box {
    // Positions, normals and uvs run in step: entry i of each describes the same vertex. A box has
    // 2 faces × 4 columns × 2 heights = 16 of them.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    // Three per triangle, counted from the box's own first vertex.
    std::vector<uint32_t> indices;

    // Each face adds its columns from left to right, as the map is sorted by x, and in each column
    // the lower vertex before the upper one. The quads rely on that order.
    Box() {
        for (float z : {0.5f, -0.5f}) {
            // 0 for the front face and 8 for the back face.
            uint32_t first = static_cast<uint32_t>(positions.size());
            for (const auto& [x, sliced] : slicedX) {
                for (float y : {-0.5f, 0.5f}) {
                    positions.emplace_back(x, y, z);
                    // z is 0.5 or -0.5, so this gives a unit normal pointing out of the face.
                    normals.emplace_back(0.0f, 0.0f, z * 2.0f);
                    // Moves -0.5..0.5 to 0..1, so the texture spans the face once.
                    uvs.emplace_back(x + 0.5f, y + 0.5f);
                }
            }
            // Four columns give three quads. `a` is the lower left corner, a + 1 the one above it,
            // and a + 2 and a + 3 are the same in the next column; two triangles share the
            // diagonal from a to a + 3.
            for (uint32_t q = 0; q + 1 < slicedX.size(); ++q) {
                uint32_t a = first + 2 * q;
                indices.insert(indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
            }
        }
    }
};

std::string objText(const Box& box, const std::string& object, const std::string& material,
                    size_t firstVertex) {
    // `firstVertex` is the number of vertices that earlier objects put into the same file, because
    // OBJ numbers vertices through the whole file and not per object.
    std::string text = fmt::format("o {}\nusemtl {}\n", object, material);
    for (size_t i = 0; i < box.positions.size(); ++i) {
        Vec3 p = box.positions[i];
        Vec3 n = box.normals[i];
        Vec2 t = box.uvs[i];
        // One position, normal and texture coordinate per vertex, so their three counters stay
        // equal and a single number can name all three in a face.
        text += fmt::format("v {} {} {}\nvn {} {} {}\nvt {} {}\n", p.x, p.y, p.z, n.x, n.y, n.z,
                            t.x, t.y);
    }
    for (size_t i = 0; i < box.indices.size(); i += 3) {
        text += "f";
        for (size_t k = 0; k < 3; ++k) {
            // OBJ counts from 1: the first vertex of a second box, after 16 others, is 16 + 0 + 1
            // = 17.
            size_t v = firstVertex + box.indices[i + k] + 1;
            text += fmt::format(" {0}/{0}/{0}", v);
        }
        text += "\n";
    }
    return text;
}

// Packs three bytes into 24 bits and writes them as four digits of 6 bits: "png" gives "cG5n". At
// the end, missing bytes count as zero and their digits become '=': "p" alone gives "cA==".
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a byte such as 0x89 would otherwise
        // become negative and set the bits above its own.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        n |= i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0;
        n |= i + 2 < bytes.size() ? static_cast<uint8_t>(bytes[i + 2]) : 0;
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Builds a glTF file whose buffer is embedded; each mesh gets its own accessors.
class GltfWriter {
public:
    // Returns the index that a node's "mesh" refers to. `material` is an index returned by
    // material(), and `indices` count from the first of these positions.
    int mesh(const std::vector<Vec3>& positions, const std::vector<Vec3>& normals,
             const std::vector<Vec2>& uvs, const std::vector<uint32_t>& indices, int material) {
        nlohmann::json attributes;
        // POSITION is the attribute for which glTF demands the smallest and largest values, so it
        // alone asks for bounds.
        attributes["POSITION"] =
            accessor(positions.data(), positions.size(), "VEC3", 5126, true, positions);
        attributes["NORMAL"] =
            accessor(normals.data(), normals.size(), "VEC3", 5126, false, normals);
        attributes["TEXCOORD_0"] = accessor(uvs.data(), uvs.size(), "VEC2", 5126, false, uvs);
        // The component type has to agree with the stored elements: floats for the attributes
        // above, 32-bit unsigned integers here.
        int indexAccessor =
            accessor(indices.data(), indices.size(), "SCALAR", 5125, false, indices);
        json_["meshes"].push_back(
            {{"primitives",
              {{{"attributes", attributes}, {"indices", indexAccessor}, {"material", material}}}}});
        return static_cast<int>(json_["meshes"].size()) - 1;
    }
    /// A material whose base colour texture wraps with `wrap` (10497 repeat, 33071 clamp).
    int material(const std::string& name, const std::string& image, int wrap) {
        // Each call adds one image, sampler, texture and material, so the four lists stay equally
        // long and one index serves them all.
        json_["images"].push_back({{"uri", image}});
        json_["samplers"].push_back({{"wrapS", wrap}, {"wrapT", wrap}});
        int index = static_cast<int>(json_["images"].size()) - 1;
        json_["textures"].push_back({{"source", index}, {"sampler", index}});
        json_["materials"].push_back(
            {{"name", name}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", index}}}}}});
        return index;
    }
    // The caller adds the nodes itself. The first one becomes the root of the scene; later ones
    // are reached through the "children" of another node.
    nlohmann::json& nodes() { return json_["nodes"]; }
    /// The file's text, with the buffer embedded, or in the file `bufferUri` (bytes()).
    std::string text(const std::string& bufferUri = "") {
        // Call this after the last mesh, as the buffer's length and content are taken now. With a
        // `bufferUri` the caller has to write bytes() to that file itself.
        json_["asset"] = {{"version", "2.0"}};
        // The scene lists node 0 alone.
        json_["scenes"] = {{{"nodes", {0}}}};
        json_["scene"] = 0;
        json_["buffers"] = {
            {{"byteLength", bytes_.size()},
             {"uri", bufferUri.empty() ? "data:application/octet-stream;base64," + base64(bytes_)
                                       : bufferUri}}};
        return json_.dump(1);
    }
    const std::string& bytes() const { return bytes_; }

private:
    // Appends the values to the shared buffer, describes them by a buffer view and an accessor,
    // and returns the accessor's index. For one box the positions start at byte 0 (16 × 12 = 192
    // bytes), the normals at 192, the uvs at 384 (16 × 8 = 128 bytes) and the 36 indices at 512.
    template <class T, class V>
    int accessor(const T* data, size_t count, const char* type, int componentType, bool bounds,
                 const std::vector<V>& values) {
        // glTF wants data to start at a multiple of its component size. The elements used here
        // consist of 4-byte values, so padding would be needed just after data of another size.
        while (bytes_.size() % 4 != 0)
            bytes_.push_back('\0');
        size_t offset = bytes_.size();
        // Copies the memory as it stands, which needs vectors without gaps and a little-endian
        // machine, the byte order of glTF.
        bytes_.append(reinterpret_cast<const char*>(data), count * sizeof(T));
        json_["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", count * sizeof(T)}});
        // The view added just above.
        nlohmann::json accessor = {{"bufferView", json_["bufferViews"].size() - 1},
                                   {"componentType", componentType},
                                   {"count", count},
                                   {"type", type}};
        // Decided at compile time, because the code inside does not compile for Vec2 or plain
        // integers.
        if constexpr (std::is_same_v<V, Vec3>) {
            if (bounds) {
                // Starts with the bounds the wrong way round, so the first vertex replaces both.
                Vec3 lo(1e9f);
                Vec3 hi(-1e9f);
                for (Vec3 v : values) {
                    lo = glm::min(lo, v);
                    hi = glm::max(hi, v);
                }
                accessor["min"] = {lo.x, lo.y, lo.z};
                accessor["max"] = {hi.x, hi.y, hi.z};
            }
        }
        json_["accessors"].push_back(accessor);
        return static_cast<int>(json_["accessors"].size()) - 1;
    }

    // The lists in here refer to each other by position, so entries may be added at the end but
    // not moved or removed.
    nlohmann::json json_;
    std::string bytes_;
};

// The box on the node "Crate" with a repeating texture, and below it the node "Handle", moved
// by (0.2, 0, 0), with a quad from x = 0.1 to 0.3 (0.3 to 0.5 in the crate's space) and a
// clamping texture.
std::string crateGltf() {
    GltfWriter gltf;
    Box box;
    // The material is an argument, so it is created before the mesh that uses it. The Wood
    // material gets index 0 and Brass, below, index 1.
    int crateMesh = gltf.mesh(box.positions, box.normals, box.uvs, box.indices,
                              gltf.material("Wood", "wood.png", 10497));
    // With the handle's offset of 0.2 the quad's x values become 0.3 and 0.5, two of the values
    // that `slicedX` maps.
    std::vector<Vec3> quad{
        {0.1f, -0.25f, 0.5f}, {0.3f, -0.25f, 0.5f}, {0.3f, 0.25f, 0.5f}, {0.1f, 0.25f, 0.5f}};
    int handleMesh =
        gltf.mesh(quad, std::vector<Vec3>(4, Vec3(0, 0, 1)), {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                  {0, 1, 2, 0, 2, 3}, gltf.material("Brass", "brass.png", 33071));
    // Child 1 is the node added next, so the order of the two calls matters.
    gltf.nodes().push_back({{"name", "Crate"}, {"mesh", crateMesh}, {"children", {1}}});
    gltf.nodes().push_back(
        {{"name", "Handle"}, {"mesh", handleMesh}, {"translation", {0.2, 0.0, 0.0}}});
    return gltf.text();
}

// The box on the node "Crate", with a repeating texture held in the file as `image`'s bytes.
std::string crateGltfHolding(const std::string& image) {
    GltfWriter gltf;
    Box box;
    // The data URI puts the image's bytes into the glTF text itself, so no image file has to lie
    // beside it.
    int material = gltf.material("Wood", "data:image/png;base64," + base64(image), 10497);
    int mesh = gltf.mesh(box.positions, box.normals, box.uvs, box.indices, material);
    gltf.nodes().push_back({{"name", "Crate"}, {"mesh", mesh}});
    return gltf.text();
}

// The box as two objects, "Crate" and "Lid" (the same box, with its own material), with their
// materials in a material library.
void writeCrateObj(const std::function<void(const std::string&, const std::string&)>& write) {
    // The files go out through `write` because this free function has no access to the fixture's
    // protected member; each test passes a lambda that calls it.
    Box box;
    write("crate.mtl", "newmtl Wood\nKd 0.8 0.5 0.2\nmap_Kd wood.png\n"
                       "newmtl Paint\nKd 0.1 0.2 0.9\n");
    // The Lid's faces refer to vertices 17 to 32, after the Crate's 16.
    write("crate.obj", "mtllib crate.mtl\n" + objText(box, "Crate", "Wood", 0) +
                           objText(box, "Lid", "Paint", box.positions.size()));
}

float mappedX(float x, float offset = 0.0f) {
    for (const auto& [from, to] : slicedX) {
        if (std::fabs(x + offset - from) < 1e-4f)
            return to - offset;
    }
    ADD_FAILURE() << "unexpected x " << x;
    return x;
}

// Every vertex of `after` is a vertex of `before` with its x mapped, its normal and its texture
// coordinates (u scaled by `uScale`) kept, and none is missing.
void expectSliced(const std::vector<ReadVertex>& before, const std::vector<ReadVertex>& after,
                  float nodeOffsetX, float uScale = 1.0f) {
    // Vertices are matched by value and not by index, as a file format may bring them back in
    // another order. With equal counts and a partner for each source vertex, no extra vertex can
    // be left over.
    ASSERT_EQ(after.size(), before.size());
    // Each vertex of `after` may serve once; otherwise two equal source vertices could both be
    // matched by a single one.
    std::vector<bool> matched(after.size(), false);
    for (const ReadVertex& source : before) {
        Vec3 position(mappedX(source.position.x, nodeOffsetX), source.position.y,
                      source.position.z);
        Vec2 uv(source.uv.x * uScale, source.uv.y);
        bool found = false;
        for (size_t i = 0; i < after.size() && !found; ++i) {
            const ReadVertex& v = after[i];
            found = !matched[i] &&
                    glm::all(glm::lessThan(glm::abs(v.position - position), Vec3(1e-5f))) &&
                    glm::all(glm::lessThan(glm::abs(v.normal - source.normal), Vec3(1e-5f))) &&
                    glm::all(glm::lessThan(glm::abs(v.uv - uv), Vec2(1e-5f)));
            // Keeps earlier marks: `found` is false for a vertex that is already taken, and must
            // not clear it.
            matched[i] = matched[i] || found;
        }
        EXPECT_TRUE(found) << "no vertex at " << position.x << ", " << position.y << ", "
                           << position.z << " with the source's normal and uv " << uv.x << ", "
                           << uv.y;
    }
}

// The names of the entries that `after` adds, removes or holds otherwise than `before`.
std::vector<std::string> changedEntries(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
    // Two passes: the first finds entries removed or changed, the second those added. An empty
    // result means that both snapshots are equal.
    std::vector<std::string> changed;
    for (const auto& [name, content] : before) {
        auto found = after.find(name);
        if (found == after.end() || found->second != content)
            changed.push_back(name);
    }
    for (const auto& [name, content] : after) {
        if (!before.contains(name))
            changed.push_back(name);
    }
    return changed;
}

// Goes by the node's first material. at() throws if the node has none, and also for a negative
// index, which the cast turns into a huge one.
const ModelMaterial& materialOf(const Model& model, const ModelNode& node) {
    return model.materials.at(static_cast<size_t>(node.materials.at(0)));
}

} // namespace

TEST_F(SlicerToolFixture, ObjBoxComesBackWithMappedPositionsAndItsOtherChannels) {
    writeCrateObj([this](const std::string& name, const std::string& text) { write(name, text); });
    // Written with this-> because the variable `run` hides the member function of that name in its
    // own initialiser.
    ToolRun run = this->run("crate.obj out.obj " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("complete bounds before: min (-0.5, -0.5, -0.5) max (0.5, 0.5, "
                              "0.5) size (1, 1, 1)"),
              std::string::npos)
        << run.output;
    // Only x grows, from 1 to 2; the bounds in y and z are the same as before.
    EXPECT_NE(run.output.find("complete bounds after:  min (-1, -0.5, -0.5) max (1, 0.5, 0.5) "
                              "size (2, 1, 1)"),
              std::string::npos)
        << run.output;
    // Two boxes of 16 vertices each: reading and slicing neither merge nor split them.
    EXPECT_NE(run.output.find("2 meshes, 32 vertices"), std::string::npos) << run.output;

    Model before = ModelReader::read(file("crate.obj"));
    Model after = ModelReader::read(file("out.obj"));
    for (const char* name : {"Crate", "Lid"}) {
        SCOPED_TRACE(name);
        const ModelNode* source = findNode(before.root, name);
        const ModelNode* sliced = findNode(after.root, name);
        // Both pointers are used below, so a lost node has to end the test here.
        ASSERT_TRUE(source && sliced);
        // The objects of an OBJ lie in the model's space, so there is no offset.
        expectSliced(vertices(*source), vertices(*sliced), 0.0f);
        EXPECT_EQ(materialOf(after, *sliced).name, materialOf(before, *source).name);
        EXPECT_EQ(materialOf(after, *sliced).mainTexture, materialOf(before, *source).mainTexture);
    }
    EXPECT_EQ(run.output.find("warning"), std::string::npos)
        << "an OBJ keeps all that this model holds: " << run.output;
}

TEST_F(SlicerToolFixture, GltfBoxKeepsItsNodeTreeMaterialsAndChannels) {
    write("crate.gltf", crateGltf());
    // The same model goes out in both glTF forms, as text and as binary.
    for (const char* output : {"out.gltf", "out.glb"}) {
        SCOPED_TRACE(output);
        ToolRun run = this->run(std::string("crate.gltf ") + output + " " + stretch);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;

        Model before = ModelReader::read(file("crate.gltf"));
        Model after = ModelReader::read(file(output));
        const ModelNode* crate = findNode(after.root, "Crate");
        ASSERT_TRUE(crate);
        // children[0] is used next, so the tree has to have come back with the handle below the
        // crate.
        ASSERT_EQ(crate->children.size(), 1u);
        const ModelNode& handle = crate->children[0];
        EXPECT_EQ(handle.name, "Handle");
        // The node keeps its translation; the slicing shows in the mesh's vertices alone.
        EXPECT_NEAR(handle.position.x, 0.2f, 1e-6f);
        expectSliced(vertices(*findNode(before.root, "Crate")), vertices(*crate), 0.0f);
        // The slice planes lie in the whole model's space, so the handle is mapped with its
        // offset: x = 0.1 goes to 0.6 and x = 0.3 to 0.8.
        expectSliced(vertices(*findNode(before.root, "Handle")), vertices(handle), 0.2f);
        EXPECT_EQ(materialOf(after, *crate).name, "Wood");
        EXPECT_EQ(materialOf(after, *crate).mainTexture, "wood.png");
        EXPECT_EQ(materialOf(after, handle).name, "Brass");
        EXPECT_EQ(materialOf(after, handle).wrapModeU, WrapMode::Clamp);
    }
}

// Doubling the width doubles u where the texture repeats: 0..1 becomes 0..2, and the picture keeps
// its proportions. A clamped texture has nothing to show beyond 1, so its coordinates stay and the
// warning names it.
TEST_F(SlicerToolFixture, SliceUvsScalesRepeatingTexturesAndNamesTheOnesThatClamp) {
    write("crate.gltf", crateGltf());
    ToolRun run = this->run("crate.gltf out.glb --slice-uvs " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: --slice-uvs: the texture coordinates stay as they were "
                              "in materials whose main texture clamps instead of repeating (1): "
                              "\"Brass\" (brass.png)\n"),
              std::string::npos)
        << run.output;
    // The repeating material is scaled, so no warning may mention it.
    EXPECT_EQ(run.output.find("\"Wood\""), std::string::npos) << run.output;

    Model before = ModelReader::read(file("crate.gltf"));
    Model after = ModelReader::read(file("out.glb"));
    expectSliced(vertices(*findNode(before.root, "Crate")),
                 vertices(*findNode(after.root, "Crate")), 0.0f, 2.0f);
    // The positions of the handle are still sliced; just its u stays unscaled.
    expectSliced(vertices(*findNode(before.root, "Handle")),
                 vertices(*findNode(after.root, "Handle")), 0.2f, 1.0f);
}

TEST_F(SlicerToolFixture, RecalcNormalsStandsTheNormalsOnTheStretchedFaces) {
    // One slanted triangle facing (1, 1, 0): stretched twice as wide it faces (1, 2, 0).
    write("slope.obj", "v 0 0 0\nv 0 0 1\nv -1 1 0\nvn 0.7071068 0.7071068 0\n"
                       "f 1//1 3//1 2//1\n");
    // The same input without --recalc-normals, as the counterpart: its normal has to come through
    // the stretching unchanged.
    ASSERT_EQ(run("slope.obj kept.obj --size 2,1,1").exitCode, 0);
    ToolRun run = this->run("slope.obj recalculated.obj --size 2,1,1 --recalc-normals");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // Goes down the first children until it meets a mesh, as the depth at which an OBJ's mesh
    // hangs is of no interest here. One normal is enough for a single flat triangle.
    auto normal = [this](const char* name) {
        Model model = ModelReader::read(file(name));
        const ModelNode* node = &model.root;
        while (!node->mesh && !node->children.empty())
            node = &node->children[0];
        return node->mesh->normals().at(0);
    };
    Vec3 kept = normal("kept.obj");
    Vec3 recalculated = normal("recalculated.obj");
    EXPECT_NEAR(kept.x, 0.7071068f, 1e-5f);
    // About (0.447, 0.894, 0), clearly apart from the kept 0.707. The edge from (0, 0, 0) to (-1,
    // 1, 0) becomes (-2, 1, 0), and (1, 2, 0) is perpendicular to it.
    Vec3 expected = glm::normalize(Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_NEAR(recalculated.x, expected.x, 1e-5f);
    EXPECT_NEAR(recalculated.y, expected.y, 1e-5f);
    EXPECT_NEAR(recalculated.z, expected.z, 1e-5f);
}

TEST_F(SlicerToolFixture, ATextureFileIsNamedFromTheOutputsFolder) {
    writeCrateObj([this](const std::string& name, const std::string& text) { write(name, text); });
    // Written to create the folder `sliced`: the tool refuses an output whose folder does not
    // exist.
    write("sliced/readme.txt", "the output's folder");
    ToolRun run = this->run("crate.obj sliced/out.glb " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Model after = ModelReader::read(file("sliced/out.glb"));
    // The material library names wood.png relative to the input. Seen from `sliced` the same file
    // is one folder up, so copying the name unchanged would break the reference.
    EXPECT_EQ(materialOf(after, *findNode(after.root, "Crate")).mainTexture, "../wood.png");
}

TEST_F(SlicerToolFixture, AnImageHeldInTheInputIsHeldInTheOutputOrWrittenBesideIt) {
    // Only the first bytes look like a PNG, so the image has to be passed on byte for byte,
    // without being decoded.
    const std::string image = "\x89PNG\r\n\x1a\n and the rest of a picture";
    write("crate.gltf", crateGltfHolding(image));
    for (const char* output : {"out.glb", "out.obj"}) {
        SCOPED_TRACE(output);
        ToolRun run = this->run(std::string("crate.gltf ") + output + " " + stretch);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Model after = ModelReader::read(file(output));
        const std::string& texture = materialOf(after, *findNode(after.root, "Crate")).mainTexture;
        // A .glb can hold the image itself, and "*0" refers to the first image in the model. An
        // OBJ cannot, so the bytes go to a file named after the output and the image's number, and
        // the material names that file.
        if (std::string(output) == "out.glb") {
            // ASSERT here and on the next line, because images[0] is read afterwards.
            ASSERT_EQ(texture, "*0");
            ASSERT_EQ(after.images.size(), 1u);
            EXPECT_EQ(std::string(after.images[0].bytes.begin(), after.images[0].bytes.end()),
                      image);
        } else {
            EXPECT_EQ(texture, "out-0.png");
            EXPECT_EQ(read("out-0.png"), image);
        }
    }
}

struct RefusedCase {
    // Becomes part of the test's name, so it must be unique and consist of letters and digits.
    const char* name;
    // The command line after the tool's name, with file names relative to the test's folder.
    std::string arguments;
    // A part of the expected message, not necessarily the whole of it.
    const char* message;
};

// GoogleTest finds this by the type of its argument and uses it to name a failing case by its
// arguments; without it the bytes of the struct would be printed.
void PrintTo(const RefusedCase& refused, std::ostream* out) {
    *out << refused.arguments;
}

// Files that refused runs must leave as they were: models with the files they refer to, the
// same model under other names, an earlier output, and things that are not regular files.
class SlicerToolRefuses : public SlicerToolFixture,
                          public ::testing::WithParamInterface<RefusedCase> {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        write("box.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        // The JSON breaks off inside an array, so the file exists but cannot be parsed.
        write("broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [");
        write("bar.obj", "mtllib bar.mtl\nusemtl Wood\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        write("bar.mtl", "newmtl Wood\nmap_Kd wood.png\n");
        write("wood.png", "\x89PNG\r\n\x1a\n wood");
        // Both links lead to the same file as bar.obj under a different name, so comparing paths
        // as text would not notice that writing to them overwrites the input.
        fs::create_hard_link(file("bar.obj"), file("link.obj"));
        fs::create_symlink("bar.obj", file("symlink.obj"));
        write("sub/readme.txt", "a folder");
        // A folder with a model's extension, so that the extension is no reason to refuse it.
        fs::create_directory(file("folder.obj"));
        // Nothing writes to this FIFO, so a tool that opened it for reading would hang instead of
        // exiting.
        mkfifo(file("pipe.obj").c_str(), 0600);
        // An earlier output with its material library, which a refused run must not touch even
        // though it names the same output.
        write("out.obj", "o Earlier\nmtllib out.mtl\n");
        write("out.mtl", "newmtl Earlier\n");
        // A glTF whose buffer is the file an output "out.gltf" would write beside it.
        Box box;
        GltfWriter buffered;
        int mesh = buffered.mesh(box.positions, box.normals, box.uvs, box.indices,
                                 buffered.material("Wood", "wood.png", 10497));
        buffered.nodes().push_back({{"name", "Crate"}, {"mesh", mesh}});
        // text() puts just the name out.bin into the glTF; the bytes themselves are written by the
        // next line.
        write("buffered.gltf", buffered.text("out.bin"));
        write("out.bin", buffered.bytes());
        // A glTF holding an image of its own, which an OBJ output writes beside it as "out-0.png",
        // and naming a texture file of that name.
        GltfWriter holding;
        int held =
            holding.mesh(box.positions, box.normals, box.uvs, box.indices,
                         holding.material("Held", "data:image/png;base64," + base64("png"), 10497));
        int named = holding.mesh(box.positions, box.normals, box.uvs, box.indices,
                                 holding.material("Named", "out-0.png", 10497));
        // Node 0 uses the embedded image and its child, node 1, the file out-0.png, so both are
        // part of the model that is read.
        holding.nodes().push_back({{"name", "Crate"}, {"mesh", held}, {"children", {1}}});
        holding.nodes().push_back({{"name", "Lid"}, {"mesh", named}});
        write("holding.gltf", holding.text());
        write("out-0.png", "\x89PNG\r\n\x1a\n a texture of the input");
    }
};

// An output name that the folder takes but whose temporary file name is too long for it.
const std::string tooLong = std::string(246, 'x') + ".obj";

TEST_P(SlicerToolRefuses, WithExit2AMessageAndEveryFileAsItWas) {
    // Taken after SetUp() has made all files and before the tool runs.
    std::map<std::string, std::string> before = snapshot();
    ToolRun run = this->run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
    // An empty list also rules out new entries, such as a partial output or a temporary file left
    // behind.
    EXPECT_EQ(changedEntries(before, snapshot()), std::vector<std::string>{});
}

// Each case becomes a test of its own, named by its `name`, and runs on freshly made files. Where
// names are case-sensitive, bar.OBJ is a different file from bar.obj, yet its material library
// would also be bar.mtl; that is why the files written beside an output are compared with the
// input too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlicerToolRefuses,
    ::testing::Values(
        RefusedCase{"BrokenFile", "broken.gltf out.obj --size 2,1,1",
                    "error: broken.gltf: cannot read the model"},
        RefusedCase{"MissingFile", "none.obj out.glb --size 2,1,1",
                    "error: none.obj: cannot read the model"},
        RefusedCase{"Fifo", "pipe.obj new.obj --size 2,1,1",
                    "error: pipe.obj: a FIFO; expected a regular file"},
        RefusedCase{"Device", "/dev/zero new.obj --size 2,1,1",
                    "error: /dev/zero: a device; expected a regular file"},
        RefusedCase{"UnknownExtension", "box.obj out.dae --size 2,1,1",
                    "error: out.dae: unknown output extension \".dae\"; expected one of .gltf, "
                    ".glb, .obj, .ply, .stl"},
        RefusedCase{"MissingFolder", "box.obj nowhere/out.obj --size 2,1,1",
                    "error: nowhere/out.obj: the folder nowhere does not exist"},
        RefusedCase{"OutputIsAFolder", "box.obj folder.obj --size 2,1,1",
                    "error: folder.obj: is a folder"},
        // The folder is checked before the input is read: the broken input is not reached.
        RefusedCase{"FolderTakesNoSuchFile", "broken.gltf " + tooLong + " --size 2,1,1",
                    "cannot be written in the folder .: File name too long"},
        RefusedCase{"OutputIsTheInput", "bar.obj bar.obj --size 2,1,1",
                    "error: bar.obj: is the input file bar.obj; the output must be another file"},
        // The output is checked against the input before the input is read.
        RefusedCase{"OutputIsAnUnreadableInput", "broken.gltf ./broken.gltf --size 2,1,1",
                    "error: ./broken.gltf: is the input file broken.gltf"},
        RefusedCase{"OutputIsTheInputByAnotherPath", "bar.obj ./sub/../bar.obj --size 2,1,1",
                    "error: ./sub/../bar.obj: is the input file bar.obj"},
        RefusedCase{"OutputIsAHardLinkToTheInput", "bar.obj link.obj --size 2,1,1",
                    "error: link.obj: is the input file bar.obj"},
        RefusedCase{"OutputIsASymbolicLinkToTheInput", "bar.obj symlink.obj --size 2,1,1",
                    "error: symlink.obj: is the input file bar.obj"},
        RefusedCase{"OutputWritesTheInputsMaterialLibrary", "bar.obj bar.OBJ --size 2,1,1",
                    "error: bar.OBJ: writes bar.mtl beside it, which is the input file bar.mtl"},
        RefusedCase{"OutputWritesTheInputsBuffer", "buffered.gltf out.gltf --size 2,1,1",
                    "error: out.gltf: writes out.bin beside it, which is the input file"},
        RefusedCase{"OutputWritesTheInputsTextureFile", "holding.gltf out.obj --size 2,1,1",
                    "error: out.obj: writes out-0.png beside it, which is the input file"},
        RefusedCase{"ZeroSize", "box.obj new.obj --size 0,1,1",
                    "--size: expected three positive finite numbers X,Y,Z, as 2,1,1; got "
                    "\"0,1,1\""},
        RefusedCase{"NegativeSize", "box.obj new.obj --size 1,-1,1",
                    "--size: expected three positive finite numbers"},
        RefusedCase{"NotANumberSize", "box.obj new.obj --size 1,1,nan",
                    "--size: expected three positive finite numbers"},
        RefusedCase{"ShortVector", "box.obj new.obj --size 2,1",
                    "--size: expected three positive finite numbers X,Y,Z, as 2,1,1; got \"2,1\""},
        RefusedCase{"WordInVector", "box.obj out.obj --size 2,1,1 --slices 0.5,x,1",
                    "--slices: expected three finite numbers X,Y,Z, as 2,1,1; got \"0.5,x,1\""},
        RefusedCase{"InfiniteNumber", "box.obj new.obj --offset inf,0,0 --size 2,1,1",
                    "--offset: expected three finite numbers"}),
    [](const ::testing::TestParamInfo<RefusedCase>& param) { return param.param.name; });

TEST_F(SlicerToolFixture, NoSizeIsRefused) {
    write("box.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ToolRun run = this->run("box.obj out.obj");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--size is required"), std::string::npos) << run.output;
    // The input is the only file left, so nothing was written before the missing option was
    // noticed.
    EXPECT_EQ(files(), std::vector<std::string>{"box.obj"});
}

TEST_F(SlicerToolFixture, AMissingMaterialLibraryIsAWarningAndTheModelIsSliced) {
    Box box;
    // bar.mtl is deliberately not written; the text merely names it.
    write("bar.obj", "mtllib bar.mtl\n" + objText(box, "Bar", "Wood", 0));
    ToolRun run = this->run("bar.obj out.obj " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: bar.obj refers to files that are missing and is read "
                              "without them (1): bar.mtl\n"),
              std::string::npos)
        << run.output;
    // The test's own reader copes with the missing library as well, so geometry before and after
    // can be compared as usual.
    Model before = ModelReader::read(file("bar.obj"));
    Model after = ModelReader::read(file("out.obj"));
    expectSliced(vertices(*findNode(before.root, "Bar")), vertices(*findNode(after.root, "Bar")),
                 0.0f);
}

TEST_F(SlicerToolFixture, AWarningComesOncePerCauseWithTheCountOfWhatItConcerns) {
    Box box;
    std::string obj;
    // Seven objects with a material each. Object i starts after i × 16 vertices, and no library
    // gives the materials a texture.
    for (int i = 0; i < 7; ++i)
        obj += objText(box, fmt::format("Part{}", i), fmt::format("Plain{}", i),
                       box.positions.size() * static_cast<size_t>(i));
    write("parts.obj", obj);
    ToolRun run = this->run("parts.obj out.obj --slice-uvs " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The count covers all seven materials, while five are named and the remaining 7 - 5 = 2 are
    // summed up.
    EXPECT_NE(run.output.find("warning: --slice-uvs: the texture coordinates stay as they were in "
                              "materials without a main texture (7): \"Plain0\", \"Plain1\", "
                              "\"Plain2\", \"Plain3\", \"Plain4\" and 2 more\n"),
              std::string::npos)
        << run.output;
    size_t warnings = 0;
    // Searches on from one past the last hit, so each occurrence is counted once.
    for (size_t at = run.output.find("warning"); at != std::string::npos;
         at = run.output.find("warning", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.output;
}

TEST_F(SlicerToolFixture, AnEarlierOutputIsReplacedWholeAndNothingElseIsLeftBeside) {
    writeCrateObj([this](const std::string& name, const std::string& text) { write(name, text); });
    // An earlier output of two files; both have to be replaced, not just the one named on the
    // command line.
    write("out.obj", "o Earlier\nmtllib out.mtl\n");
    write("out.mtl", "newmtl Earlier\n");
    ToolRun run = this->run("crate.obj out.obj " + stretch);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The full list of the folder, so a temporary file or a backup left beside the output would
    // fail the test.
    EXPECT_EQ(files(), (std::vector<std::string>{"crate.mtl", "crate.obj", "out.mtl", "out.obj"}));
    EXPECT_NE(read("out.mtl").find("newmtl Wood"), std::string::npos);
    Model after = ModelReader::read(file("out.obj"));
    EXPECT_TRUE(findNode(after.root, "Crate"));
}

TEST_F(SlicerToolFixture, AFailedWriteExits1AndLeavesTheEarlierOutputAsItWas) {
    Box box;
    std::string obj = "mtllib parts.mtl\n";
    // Twenty boxes have 320 vertices, whose lines alone far exceed the limit of 2 KiB set below,
    // so writing out.obj is bound to fail midway.
    for (int i = 0; i < 20; ++i)
        obj += objText(box, fmt::format("Part{}", i), "Wood",
                       box.positions.size() * static_cast<size_t>(i));
    write("parts.obj", obj);
    write("parts.mtl", "newmtl Wood\nKd 0.8 0.5 0.2\n");
    write("out.obj", "o Earlier\nmtllib out.mtl\n");
    write("out.mtl", "newmtl Earlier\n");
    // Holds the contents of the earlier output, so that a file cut short or partly overwritten is
    // noticed.
    std::map<std::string, std::string> before = snapshot();
    ToolRun run = runWithFileSizeLimit("parts.obj out.obj " + stretch, 2);
    // A failed write gives 1, apart from the 2 for refused input: here the arguments and the model
    // were good.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("error: out.obj: cannot be written whole"), std::string::npos)
        << run.output;
    // Covers out.mtl as well: a new material library beside the old model would leave a mixed
    // output.
    EXPECT_EQ(changedEntries(before, snapshot()), std::vector<std::string>{});
}

TEST_F(SlicerToolFixture, SizesParseInTheClassicLocaleUnderACommaLocale) {
    // A folder of its own, so the locale's files do not mix with the models in the test's folder.
    TempDirectory locales;
    // An empty string means that the locale was installed; anything else stops the test and is
    // shown in the failure.
    ASSERT_EQ(CommaLocale::install(locales.path()), "");
    writeCrateObj([this](const std::string& name, const std::string& text) { write(name, text); });
    // LOCPATH tells the C library where to look for the locale and LC_ALL selects it, for the
    // tool's process alone.
    std::string environment =
        "LOCPATH='" + locales.path().string() + "' LC_ALL=" + CommaLocale::name;
    // In a locale with a decimal comma, number parsing that follows the locale would stop at the
    // point in 0.5 and read 0.
    ToolRun run = this->run("crate.obj out.obj --size 0.5,1,1 --slices 0.5,1,1", environment);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Half the width gives -0.25 to 0.25, which shows that 0.5 was read in full. The printed
    // numbers must also keep the point.
    EXPECT_NE(run.output.find("complete bounds after:  min (-0.25, -0.5, -0.5) max (0.25, 0.5, "
                              "0.5) size (0.5, 1, 1)"),
              std::string::npos)
        << run.output;
}
