#pragma once
// Vertex and index data of a model: positions, and per vertex optional normals, tangents,
// colours and up to eight texture channels of 1 to 4 components, plus submeshes with their own
// topology and indices. Reads of a mesh that is not readable are programming errors.

#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

enum class Topology { Triangles, Quads, Lines, LineStrip, Points };

/// One submesh: indices into the vertex arrays, each offset by `baseVertex`.
struct SubMesh {
    Topology topology = Topology::Triangles;
    std::vector<int32_t> indices;
    int32_t baseVertex = 0;
    /// The range of vertices the indices reach, with the base vertex added.
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
};

class Mesh : public Object {
public:
    static constexpr int uvChannelCount = 8;

    Mesh();

    /// A full copy: vertex data, submeshes, bounds and settings; the name is copied too.
    std::unique_ptr<Mesh> duplicate() const;
    /// Removes all vertex and index data; settings (name, dynamic hint) stay.
    void clear();

    /// Also known once the processor-side data has been dropped by upload(false).
    int32_t vertexCount() const {
        return readable_ ? static_cast<int32_t>(vertices_.size()) : uploadedVertexCount_;
    }
    bool isReadable() const { return readable_; }
    bool isDynamic() const { return dynamic_; }
    /// Hints that the vertex data will be rewritten often.
    void markDynamic() { dynamic_ = true; }

    const std::vector<Vec3>& vertices() const;
    const std::vector<Vec3>& normals() const;
    const std::vector<Vec4>& tangents() const;
    const std::vector<Rgba>& colors() const;
    /// Each read replaces the whole content of `out` and keeps its capacity.
    void getVertices(std::vector<Vec3>& out) const;
    void getNormals(std::vector<Vec3>& out) const;
    void getTangents(std::vector<Vec4>& out) const;
    void getColors(std::vector<Rgba>& out) const;
    /// Setting positions recalculates the bounds unless asked not to.
    void setVertices(std::span<const Vec3> vertices, bool recalculateBounds = true);
    /// The positions, for rewriting in place: the count stays and so do the bounds.
    std::span<Vec3> editVertices();
    void setNormals(std::span<const Vec3> normals);
    void setTangents(std::span<const Vec4> tangents);
    void setColors(std::span<const Rgba> colors);

    /// Components per vertex of a texture channel: 0 when absent, else 1 to 4.
    int uvDimension(int channel) const;
    /// Reads a channel; components beyond the channel's dimension read 0.
    void getUVs(int channel, std::vector<Vec2>& out) const;
    void getUVs(int channel, std::vector<Vec3>& out) const;
    void getUVs(int channel, std::vector<Vec4>& out) const;
    void setUVs(int channel, std::span<const Vec2> uvs);
    void setUVs(int channel, std::span<const Vec3> uvs);
    void setUVs(int channel, std::span<const Vec4> uvs);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    /// Resizes the submesh list; new submeshes are empty triangle lists.
    void setSubMeshCount(int count);
    const SubMesh& subMesh(int index) const;
    Topology topology(int subMesh) const { return this->subMesh(subMesh).topology; }
    /// Reads a submesh's indices, by default with its base vertex added to each.
    void getIndices(int subMesh, std::vector<int32_t>& out, bool applyBaseVertex = true) const;
    void setIndices(int subMesh, std::span<const int32_t> indices, Topology topology,
                    bool recalculateBounds = true, int32_t baseVertex = 0);
    /// Convenience for a single triangle submesh.
    void setTriangles(std::span<const int32_t> indices) {
        setSubMeshCount(1);
        setIndices(0, indices, Topology::Triangles);
    }

    const Aabb& bounds() const { return bounds_; }
    void setBounds(const Aabb& bounds) {
        bounds_ = bounds;
        markChanged();
    }
    void recalculateBounds();

    /// Reorders triangles for the vertex cache and vertices for fetching (meshoptimizer), in
    /// every submesh and every vertex stream alike: the same triangles of the same vertices,
    /// with indices rebased to base vertex 0. Vertices no index uses are kept, at the end.
    void optimize();

    /// Marks the mesh uploaded (a renderer, when present, fills its buffers from it now); without
    /// `keepReadable` the processor-side vertex and index data are released and the mesh can no
    /// longer be read (its vertex count, submesh topologies and ranges and bounds stay known).
    void upload(bool keepReadable);
    bool isUploaded() const { return uploaded_; }
    /// Changes whenever the mesh changes (any vertex channel, the submeshes, an upload), and
    /// differs from the version of every other mesh, so that results computed from a mesh can
    /// be kept by version. Taking editVertices() counts as a change.
    uint64_t version() const { return version_; }
    /// Changes with every change but one of the positions alone: a renderer whose copy has the
    /// same attributes version uploads the positions alone when the version moved.
    uint64_t attributesVersion() const { return attributesVersion_; }
    /// Changes whenever the submeshes, their topologies or their indices change.
    uint64_t indexVersion() const { return indexVersion_; }

private:
    struct UvChannel {
        int dimension = 0;
        std::vector<Vec4> values;
    };
    template <class V>
    void readUVs(int channel, std::vector<V>& out) const;
    template <class V>
    void writeUVs(int channel, std::span<const V> uvs, int dimension);
    void updateVertexRange(SubMesh& subMesh);
    /// What a change touched; each kind includes the ones before it.
    enum class Change { Positions, Attributes, Indices };
    /// Gives the mesh a new version, and the attributes and index versions `what` moves.
    void changed(Change what);

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Rgba> colors_;
    std::array<UvChannel, uvChannelCount> uvs_;
    std::vector<SubMesh> subMeshes_;
    Aabb bounds_;
    bool readable_ = true;
    bool dynamic_ = false;
    bool uploaded_ = false;
    uint64_t version_ = 0;
    uint64_t attributesVersion_ = 0;
    uint64_t indexVersion_ = 0;
    int32_t uploadedVertexCount_ = 0;
};

} // namespace platform
