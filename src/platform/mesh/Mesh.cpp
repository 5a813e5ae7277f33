/*
 * Holds a mesh's vertex streams and submeshes and stamps every edit of them with a fresh version,
 * so that copies and derived results kept elsewhere can tell when they are stale. Setters go
 * through changed(), which moves one, two or all three version numbers depending on what was
 * touched. Submesh indices are stored without their base vertex, and the vertex range derived from
 * them is refreshed whenever they are replaced or renumbered. After upload(false) the streams are
 * gone, and reads of them assert.
 */
#include "platform/mesh/Mesh.h"

#include "platform/mesh/MeshUploader.h"

#include <algorithm>
#include <cassert>

#include <meshoptimizer.h>

namespace platform {

namespace {

// Versions are drawn from one counter, so that no two meshes share one.
uint64_t nextVersion() {
    // The first version handed out is 1, so 0 can stand for no version at all.
    static uint64_t last = 0;
    return ++last;
}

} // namespace

// The comparison relies on the order of the Change enumerators: new normals move version_ and
// attributesVersion_ but leave indexVersion_, while new positions move version_ alone.
void Mesh::changed(Change what) {
    version_ = nextVersion();
    markChanged();
    if (what >= Change::Attributes)
        attributesVersion_ = version_;
    if (what == Change::Indices)
        indexVersion_ = version_;
}

Mesh::Mesh() {
    // Even an empty mesh takes a version of its own, so it cannot be mistaken for another one.
    changed(Change::Indices);
}

std::unique_ptr<Mesh> Mesh::duplicate() const {
    auto copy = std::make_unique<Mesh>();
    copy->setName(name());
    copy->vertices_ = vertices_;
    copy->normals_ = normals_;
    copy->tangents_ = tangents_;
    copy->colors_ = colors_;
    copy->uvs_ = uvs_;
    copy->subMeshes_ = subMeshes_;
    copy->bounds_ = bounds_;
    copy->readable_ = readable_;
    // Needed when the source has dropped its data: the copy is then unreadable too and reports its
    // vertex count from this field.
    copy->uploadedVertexCount_ = uploadedVertexCount_;
    copy->dynamic_ = dynamic_;
    // The copy gets new versions rather than the source's, so results kept for one are not taken
    // for the other's. Its uploaded_ flag stays false.
    copy->changed(Change::Indices);
    return copy;
}

void Mesh::clear() {
    changed(Change::Indices);
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    // Resetting the whole channel also zeroes its dimension, so uvDimension() reports it as
    // absent.
    for (UvChannel& channel : uvs_)
        channel = {};
    subMeshes_.clear();
    bounds_ = {};
}

const std::vector<Vec3>& Mesh::vertices() const {
    assert(readable_);
    return vertices_;
}
const std::vector<Vec3>& Mesh::normals() const {
    assert(readable_);
    return normals_;
}
const std::vector<Vec4>& Mesh::tangents() const {
    assert(readable_);
    return tangents_;
}
const std::vector<Rgba>& Mesh::colors() const {
    assert(readable_);
    return colors_;
}

void Mesh::getVertices(std::vector<Vec3>& out) const {
    // Reading through the accessor applies its readability check here as well.
    out.assign(vertices().begin(), vertices().end());
}
void Mesh::getNormals(std::vector<Vec3>& out) const {
    out.assign(normals().begin(), normals().end());
}
void Mesh::getTangents(std::vector<Vec4>& out) const {
    out.assign(tangents().begin(), tangents().end());
}
void Mesh::getColors(std::vector<Rgba>& out) const {
    out.assign(colors().begin(), colors().end());
}

void Mesh::setVertices(std::span<const Vec3> vertices, bool recalculate) {
    changed(Change::Positions);
    vertices_.assign(vertices.begin(), vertices.end());
    if (recalculate)
        recalculateBounds();
}

std::span<Vec3> Mesh::editVertices() {
    assert(readable_);
    // The version moves when the span is taken, not when it is written. Take a new span for each
    // round of edits, because later writes through an old one go unnoticed, and do not keep it
    // across a call that replaces the positions.
    changed(Change::Positions);
    return vertices_;
}
void Mesh::setNormals(std::span<const Vec3> normals) {
    changed(Change::Attributes);
    normals_.assign(normals.begin(), normals.end());
}
void Mesh::setTangents(std::span<const Vec4> tangents) {
    changed(Change::Attributes);
    tangents_.assign(tangents.begin(), tangents.end());
}
void Mesh::setColors(std::span<const Rgba> colors) {
    changed(Change::Attributes);
    colors_.assign(colors.begin(), colors.end());
}

int Mesh::uvDimension(int channel) const {
    assert(channel >= 0 && channel < uvChannelCount);
    return uvs_[channel].dimension;
}

template <class V>
void Mesh::readUVs(int channel, std::vector<V>& out) const {
    assert(readable_ && channel >= 0 && channel < uvChannelCount);
    const std::vector<Vec4>& values = uvs_[channel].values;
    out.resize(values.size());
    // Values are stored as Vec4, so the conversion drops the components the caller's type lacks.
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = V(values[i]);
}

template <class V>
void Mesh::writeUVs(int channel, std::span<const V> uvs, int dimension) {
    assert(channel >= 0 && channel < uvChannelCount);
    changed(Change::Attributes);
    UvChannel& target = uvs_[channel];
    // Setting an empty span removes the channel, whatever the type of the span.
    target.dimension = uvs.empty() ? 0 : dimension;
    target.values.resize(uvs.size());
    for (size_t i = 0; i < uvs.size(); ++i) {
        // Starting from zero pads the missing components: (0.5, 0.25) is stored as (0.5, 0.25, 0,
        // 0).
        Vec4 value(0.0f);
        for (int c = 0; c < dimension; ++c)
            value[c] = uvs[i][c];
        target.values[i] = value;
    }
}

void Mesh::getUVs(int channel, std::vector<Vec2>& out) const {
    readUVs(channel, out);
}
void Mesh::getUVs(int channel, std::vector<Vec3>& out) const {
    readUVs(channel, out);
}
void Mesh::getUVs(int channel, std::vector<Vec4>& out) const {
    readUVs(channel, out);
}
void Mesh::setUVs(int channel, std::span<const Vec2> uvs) {
    writeUVs(channel, uvs, 2);
}
void Mesh::setUVs(int channel, std::span<const Vec3> uvs) {
    writeUVs(channel, uvs, 3);
}
void Mesh::setUVs(int channel, std::span<const Vec4> uvs) {
    writeUVs(channel, uvs, 4);
}

void Mesh::setSubMeshCount(int count) {
    assert(count >= 0);
    changed(Change::Indices);
    // Shrinking discards the last submeshes with their indices; the ones that remain keep theirs.
    subMeshes_.resize(static_cast<size_t>(count));
}

const SubMesh& Mesh::subMesh(int index) const {
    assert(index >= 0 && index < subMeshCount());
    return subMeshes_[static_cast<size_t>(index)];
}

void Mesh::getIndices(int subMesh, std::vector<int32_t>& out, bool applyBaseVertex) const {
    assert(readable_);
    const SubMesh& source = this->subMesh(subMesh);
    out.assign(source.indices.begin(), source.indices.end());
    // Works on the caller's copy, so the stored indices stay relative: {0, 1, 2} with base vertex
    // 10 reads as {10, 11, 12}.
    if (applyBaseVertex && source.baseVertex != 0) {
        for (int32_t& index : out)
            index += source.baseVertex;
    }
}

void Mesh::setIndices(int subMesh, std::span<const int32_t> indices, Topology topology,
                      bool recalculate, int32_t baseVertex) {
    // The submesh must already exist, so setSubMeshCount() comes first.
    assert(subMesh >= 0 && subMesh < subMeshCount());
    changed(Change::Indices);
    SubMesh& target = subMeshes_[static_cast<size_t>(subMesh)];
    target.topology = topology;
    target.indices.assign(indices.begin(), indices.end());
    target.baseVertex = baseVertex;
    // Reads both the indices and the base vertex, so it has to follow their assignment.
    updateVertexRange(target);
    if (recalculate)
        recalculateBounds();
}

void Mesh::updateVertexRange(SubMesh& subMesh) {
    // An empty list has no smallest or largest element to dereference.
    if (subMesh.indices.empty()) {
        subMesh.firstVertex = 0;
        subMesh.vertexCount = 0;
        return;
    }
    auto [low, high] = std::minmax_element(subMesh.indices.begin(), subMesh.indices.end());
    // Indices {2, 5, 3} with base vertex 10 give a first vertex of 12 and a count of 5 - 2 + 1 =
    // 4. The count spans the whole range, including vertices no index uses.
    subMesh.firstVertex = *low + subMesh.baseVertex;
    subMesh.vertexCount = *high - *low + 1;
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        markChanged();
        return;
    }
    // Starting from a real vertex rather than zero keeps the box of a mesh far from the origin
    // from stretching back to it.
    Vec3 low = vertices_[0];
    Vec3 high = vertices_[0];
    for (const Vec3& vertex : vertices_) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    bounds_ = Aabb::fromMinMax(low, high);
    // Bounds are not part of the versioned data, so the change is announced without a new version.
    markChanged();
}

namespace {

// Streams that do not have one value per vertex are left as they are.
template <class V>
void remap(std::vector<V>& stream, const std::vector<unsigned int>& table) {
    if (stream.size() != table.size())
        return;
    std::vector<V> reordered(stream.size());
    // The table maps old places to new ones: {2, 0, 1} turns {a, b, c} into {b, c, a}. Writing
    // into a second vector keeps values that have not been moved yet from being overwritten.
    for (size_t i = 0; i < stream.size(); ++i)
        reordered[table[i]] = stream[i];
    stream = std::move(reordered);
}

template <class V>
void release(std::vector<V>& list) {
    list.clear();
    // clear() alone would keep the capacity; this asks for the memory to be given back.
    list.shrink_to_fit();
}

} // namespace

void Mesh::optimize() {
    assert(readable_);
    changed(Change::Indices);
    const size_t count = vertices_.size();
    std::vector<std::vector<unsigned int>> lists(subMeshes_.size());
    std::vector<unsigned int> all;
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        const SubMesh& subMesh = subMeshes_[s];
        std::vector<unsigned int>& list = lists[s];
        // Adding the base vertex puts all submeshes into one numbering, which the shared remap
        // table needs.
        for (int32_t index : subMesh.indices)
            list.push_back(static_cast<unsigned int>(index + subMesh.baseVertex));
        // The cache optimizer works on triangle lists; for the other topologies the order of the
        // indices is left alone.
        if (subMesh.topology == Topology::Triangles)
            meshopt_optimizeVertexCache(list.data(), list.data(), list.size(), count);
        // The joined list makes vertices follow their first use across all submeshes, in the new
        // triangle order.
        all.insert(all.end(), list.begin(), list.end());
    }
    std::vector<unsigned int> table(count);
    size_t used = meshopt_optimizeVertexFetchRemap(table.data(), all.data(), all.size(), count);
    // Unused vertices come back marked ~0u and get the places after the used ones, which makes the
    // table a full permutation. With 4 vertices and indices {3, 1, 3}, vertices 3 and 1 go to 0
    // and 1, then 0 and 2 go to 2 and 3.
    for (unsigned int& target : table) {
        if (target == ~0u)
            target = static_cast<unsigned int>(used++);
    }
    remap(vertices_, table);
    remap(normals_, table);
    remap(tangents_, table);
    remap(colors_, table);
    for (UvChannel& channel : uvs_)
        remap(channel.values, table);
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        SubMesh& subMesh = subMeshes_[s];
        // The lists hold the reordered triangles with old vertex numbers, and the table turns
        // these into the new ones.
        for (size_t i = 0; i < lists[s].size(); ++i)
            subMesh.indices[i] = static_cast<int32_t>(table[lists[s][i]]);
        // The base is already contained in the indices, so it must be zero before the range is
        // computed, or it would count twice.
        subMesh.baseVertex = 0;
        updateVertexRange(subMesh);
    }
}

void Mesh::upload(bool keepReadable) {
    uploaded_ = true;
    changed(Change::Attributes);
    // Once the data has been dropped there is nothing left to hand over, so a repeated call skips
    // the uploader.
    if (readable_ && MeshUploader::exists())
        MeshUploader::current().upload(*this);
    if (keepReadable || !readable_)
        return;
    // Must be read while readable_ is still true; afterwards vertexCount() returns this very
    // field.
    uploadedVertexCount_ = vertexCount();
    readable_ = false;
    changed(Change::Indices);
    release(vertices_);
    release(normals_);
    release(tangents_);
    release(colors_);
    // Only the values go; the dimension stays, so uvDimension() still answers.
    for (UvChannel& channel : uvs_)
        release(channel.values);
    for (SubMesh& subMesh : subMeshes_)
        release(subMesh.indices);
}

} // namespace platform
