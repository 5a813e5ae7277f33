#pragma once
// The meshes' buffers on the graphics side: positions, normals and texture channel 0, and the
// indices of every submesh (with their base vertex applied, which OpenGL ES 3.0 cannot add). A
// mesh is uploaded when first drawn or uploaded, and again only when its data changed: when
// only its positions changed, only they are sent again. Buffers of destroyed meshes are freed.

#include "platform/core/ObjectId.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshUploader.h"

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

struct GpuMesh {
    struct Part {
        GLenum mode = GL_TRIANGLES;
        GLsizei count = 0;
        /// In bytes, into the index buffer.
        size_t offset = 0;
    };
    GLuint vertexArray = 0;
    GLuint positions = 0;
    GLuint normals = 0;
    GLuint uvs = 0;
    GLuint indices = 0;
    int32_t vertexCount = 0;
    uint64_t version = 0;
    uint64_t attributesVersion = 0;
    std::vector<Part> parts;
};

class MeshCache : public MeshUploader {
public:
    MeshCache() = default;
    ~MeshCache() override;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The mesh's buffers, brought up to date; nullptr for a mesh that has never been readable
    /// here (dropped before it was uploaded) or has nothing to draw.
    const GpuMesh* prepare(const Mesh& mesh);
    void upload(const Mesh& mesh) override;
    /// Frees the buffers of meshes that no longer exist.
    void forgetDestroyed();

    /// Uploads since the cache was made: whole meshes, and positions alone.
    int fullUploads() const { return fullUploads_; }
    int positionUploads() const { return positionUploads_; }

private:
    static uint64_t keyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    void uploadAll(const Mesh& mesh, GpuMesh& gpu);
    void uploadPositions(const Mesh& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);

    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<uint32_t> indexScratch_;
    std::vector<Vec3> vec3Scratch_;
    std::vector<Vec2> uvScratch_;
    int fullUploads_ = 0;
    int positionUploads_ = 0;
};

} // namespace platform
