/*
 * Turns a readable mesh into JSON and back. write() leaves out empty optional streams and absent
 * texture channels; read() refuses unknown keys, then takes the positions first, because their
 * count is what the other streams, the texture channels and the indices are checked against.
 * Numbers pass through readFlat(), which checks the length, and group(), which packs them into
 * vectors. The checks rely on FieldReader::fail() not returning, since the code after them uses
 * the values as valid.
 */
#include "platform/render/MeshJson.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using nlohmann::json;

namespace {

// Entries must stand in the order of the Topology enumerators: write() indexes this array by the
// enum's value, while readSubMeshes() searches it by name.
constexpr std::array<std::pair<Topology, std::string_view>, 5> topologies{{
    {Topology::Triangles, "triangles"},
    {Topology::Quads, "quads"},
    {Topology::Lines, "lines"},
    {Topology::LineStrip, "lineStrip"},
    {Topology::Points, "points"},
}};

// A key added to the format has to be added here too, or read() refuses it. The transparent
// std::less<> allows lookups by other string types without building a std::string.
const std::set<std::string, std::less<>> meshKeys = {
    "name", "dynamic", "vertices", "normals", "tangents", "colors", "uvs", "subMeshes", "bounds"};

// N is given by the caller and sets how many leading components of each value are written, so two
// Vec3 become six numbers in a row.
template <int N, class V>
json flatten(const std::vector<V>& values) {
    json flat = json::array();
    for (const V& value : values) {
        for (int i = 0; i < N; ++i)
            flat.push_back(value[i]);
    }
    return flat;
}

// Takes the colour components by name. A plain flatten(colors) call lands here because N of the
// template above cannot be deduced.
json flatten(const std::vector<Rgba>& colors) {
    json flat = json::array();
    for (const Rgba& c : colors) {
        for (float component : {c.r, c.g, c.b, c.a})
            flat.push_back(component);
    }
    return flat;
}

// Reads a flat list of floats, N per entry; `count` is the number of entries it must have
// (any when negative).
template <int N>
std::vector<float> readFlat(const json& j, const char* key, long long count, FieldReader& r) {
    std::string what = std::string("\"") + key + "\" as a flat list of numbers, " +
                       std::to_string(N) + " per vertex";
    // With N = 3 and count = 4 the list must hold exactly 12 numbers. With a negative count any
    // multiple of 3 passes, including an empty list.
    if (!j.is_array() || j.size() % N != 0 ||
        (count >= 0 && j.size() != static_cast<size_t>(count) * N))
        r.fail(what);
    std::vector<float> values(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        FieldCodec<float>::read(j[i], values[i], r);
    return values;
}

// Expects a length that is a multiple of N, which readFlat() has checked; a remainder would be
// dropped. With N = 3, six floats give two values, the second from flat[3] to flat[5].
template <class V, int N>
std::vector<V> group(const std::vector<float>& flat) {
    std::vector<V> values(flat.size() / N);
    for (size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < N; ++c)
            values[i][c] = flat[i * N + static_cast<size_t>(c)];
    }
    return values;
}

// The positions must be set before this runs, as the vertex count fixes the length of each
// channel's values.
void readUvs(const json& j, Mesh& mesh, FieldReader& r) {
    if (!j.is_array())
        r.fail(R"("uvs" as a list of channels {"channel", "dimension", "values"})");
    for (const json& channel : j) {
        // Exactly three members, with all three names present, leaves no room for an unknown key.
        if (!channel.is_object() || channel.size() != 3 || !channel.contains("channel") ||
            !channel.contains("dimension") || !channel.contains("values"))
            r.fail(R"(a texture channel {"channel": 0, "dimension": 2, "values": [...]})");
        int number = 0;
        int dimension = 0;
        FieldCodec<int>::read(channel["channel"], number, r);
        FieldCodec<int>::read(channel["dimension"], dimension, r);
        // A dimension other than 0 means an earlier entry has already filled this channel.
        if (number < 0 || number >= Mesh::uvChannelCount || mesh.uvDimension(number) != 0)
            r.fail("a texture channel number from 0 to 7, each at most once");
        long long count = mesh.vertexCount();
        // The dimension selects the setUVs() overload, which records it in the mesh; that is how
        // write() later knows how many components to put out.
        if (dimension == 2)
            mesh.setUVs(number, group<Vec2, 2>(readFlat<2>(channel["values"], "values", count, r)));
        else if (dimension == 3)
            mesh.setUVs(number, group<Vec3, 3>(readFlat<3>(channel["values"], "values", count, r)));
        else if (dimension == 4)
            mesh.setUVs(number, group<Vec4, 4>(readFlat<4>(channel["values"], "values", count, r)));
        else
            r.fail("a texture channel dimension of 2, 3 or 4");
    }
}

void readSubMeshes(const json& j, Mesh& mesh, FieldReader& r) {
    if (!j.is_array())
        r.fail(R"("subMeshes" as a list of {"topology", "baseVertex", "indices"})");
    // Creates the submeshes up front, since setIndices() asserts that its submesh exists.
    mesh.setSubMeshCount(static_cast<int>(j.size()));
    for (size_t s = 0; s < j.size(); ++s) {
        const json& subMesh = j[s];
        if (!subMesh.is_object() || subMesh.size() != 3 || !subMesh.contains("topology") ||
            !subMesh.contains("baseVertex") || !subMesh.contains("indices") ||
            !subMesh["topology"].is_string())
            r.fail(R"(a submesh {"topology": "triangles", "baseVertex": 0, "indices": [...]})");
        // The topology was checked to be a string above, which get_ref needs.
        auto topology = std::find_if(topologies.begin(), topologies.end(), [&](const auto& t) {
            return t.second == subMesh["topology"].get_ref<const std::string&>();
        });
        if (topology == topologies.end())
            r.fail("a topology: triangles, quads, lines, lineStrip or points");
        int32_t baseVertex = 0;
        std::vector<int32_t> indices;
        FieldCodec<int32_t>::read(subMesh["baseVertex"], baseVertex, r);
        FieldCodec<std::vector<int32_t>>::read(subMesh["indices"], indices, r);
        for (int32_t index : indices) {
            // Adds in 64 bits, so that a large index and base vertex cannot overflow before the
            // check. With 4 vertices and base vertex 2, index 1 names vertex 3 and passes, while
            // index 2 names vertex 4 and is refused.
            long long vertex = static_cast<long long>(index) + baseVertex;
            if (vertex < 0 || vertex >= mesh.vertexCount())
                r.fail("indices that, with the base vertex, name one of the " +
                       std::to_string(mesh.vertexCount()) + " vertices");
        }
        // Skips the bounds here: read() settles them once, after the submeshes.
        mesh.setIndices(static_cast<int>(s), indices, topology->first, false, baseVertex);
    }
}

} // namespace

// Vertices and submeshes are written even when empty, and read() insists on the "vertices" key.
// The accessors assert that the mesh is readable.
json MeshJson::write(const Mesh& mesh) {
    json j = {{"name", mesh.name()}, {"dynamic", mesh.isDynamic()}};
    j["vertices"] = flatten<3>(mesh.vertices());
    if (!mesh.normals().empty())
        j["normals"] = flatten<3>(mesh.normals());
    if (!mesh.tangents().empty())
        j["tangents"] = flatten<4>(mesh.tangents());
    if (!mesh.colors().empty())
        j["colors"] = flatten(mesh.colors());
    json uvs = json::array();
    std::vector<Vec4> values;
    for (int channel = 0; channel < Mesh::uvChannelCount; ++channel) {
        int dimension = mesh.uvDimension(channel);
        if (dimension == 0)
            continue;
        // Channels are fetched as Vec4 whatever their dimension, and the loop below drops the
        // padding: a channel of dimension 2 writes two numbers per vertex.
        mesh.getUVs(channel, values);
        json flat = json::array();
        for (const Vec4& value : values) {
            for (int c = 0; c < dimension; ++c)
                flat.push_back(value[c]);
        }
        uvs.push_back({{"channel", channel}, {"dimension", dimension}, {"values", flat}});
    }
    if (!uvs.empty())
        j["uvs"] = uvs;
    json subMeshes = json::array();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh& subMesh = mesh.subMesh(s);
        // Indices go out as stored, without the base vertex, because that is written beside them
        // and would otherwise be added twice on reading.
        subMeshes.push_back({{"topology", topologies[static_cast<size_t>(subMesh.topology)].second},
                             {"baseVertex", subMesh.baseVertex},
                             {"indices", subMesh.indices}});
    }
    j["subMeshes"] = subMeshes;
    const Aabb& bounds = mesh.bounds();
    j["bounds"] = {{"center", {bounds.center.x, bounds.center.y, bounds.center.z}},
                   {"extents", {bounds.extents.x, bounds.extents.y, bounds.extents.z}}};
    return j;
}

std::unique_ptr<Mesh> MeshJson::read(const json& j, FieldReader& r) {
    if (!j.is_object())
        r.fail("a mesh {\"vertices\": [...], ...}");
    for (const auto& [key, value] : j.items()) {
        if (!meshKeys.contains(key))
            r.fail("the keys of a mesh, not \"" + key + "\"");
    }
    auto mesh = std::make_unique<Mesh>();
    if (j.contains("name")) {
        std::string name;
        FieldCodec<std::string>::read(j["name"], name, r);
        mesh->setName(std::move(name));
    }
    bool dynamic = false;
    if (j.contains("dynamic"))
        FieldCodec<bool>::read(j["dynamic"], dynamic, r);
    if (dynamic)
        mesh->markDynamic();
    if (!j.contains("vertices"))
        r.fail("a mesh with \"vertices\"");
    // The positions set the vertex count, so any whole number of them is accepted (-1). Bounds
    // wait until the end of the function.
    mesh->setVertices(group<Vec3, 3>(readFlat<3>(j["vertices"], "vertices", -1, r)), false);
    long long count = mesh->vertexCount();
    if (j.contains("normals"))
        mesh->setNormals(group<Vec3, 3>(readFlat<3>(j["normals"], "normals", count, r)));
    if (j.contains("tangents"))
        mesh->setTangents(group<Vec4, 4>(readFlat<4>(j["tangents"], "tangents", count, r)));
    if (j.contains("colors")) {
        // group() fills values by component index, so colours are read as Vec4 first and then
        // copied over in the same order.
        std::vector<Vec4> colors = group<Vec4, 4>(readFlat<4>(j["colors"], "colors", count, r));
        std::vector<Rgba> rgba;
        for (const Vec4& c : colors)
            rgba.push_back({c.x, c.y, c.z, c.w});
        mesh->setColors(rgba);
    }
    if (j.contains("uvs"))
        readUvs(j["uvs"], *mesh, r);
    if (j.contains("subMeshes"))
        readSubMeshes(j["subMeshes"], *mesh, r);
    // Stored bounds win over computed ones, which preserves bounds that were set by hand. This
    // comes last, when nothing after it can replace them.
    if (j.contains("bounds")) {
        Aabb bounds;
        FieldCodec<Aabb>::read(j["bounds"], bounds, r);
        mesh->setBounds(bounds);
    } else {
        mesh->recalculateBounds();
    }
    return mesh;
}

} // namespace platform
