/*
 * Keeps one set of OpenGL buffers per mesh, keyed by the mesh's object id, and sends data again
 * when the mesh's version numbers show a change. prepare is the way in for drawing: it creates a
 * missing entry through upload, then picks between uploadAll and the cheaper uploadPositions. The
 * scratch vectors are shared by all uploads to save allocations, so their contents last for one
 * upload only. An OpenGL context must be current for every call that touches buffers, the
 * destructor included.
 */
#include "platform/gl/MeshCache.h"

#include "platform/core/ObjectTable.h"

namespace platform {

namespace {

GLenum modeOf(Topology topology) {
    switch (topology) {
    case Topology::Lines:
        return GL_LINES;
    case Topology::LineStrip:
        return GL_LINE_STRIP;
    case Topology::Points:
        return GL_POINTS;
    // Quads come here too, because uploadAll splits them into triangles.
    default:
        return GL_TRIANGLES;
    }
}

template <class V>
void fill(GLuint buffer, const std::vector<V>& data, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(V)), data.data(),
                 usage);
}

void attribute(GLuint location, GLuint buffer, GLint components) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

} // namespace

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : meshes_)
        release(gpu);
}

const GpuMesh* MeshCache::prepare(const Mesh& mesh) {
    auto found = meshes_.find(keyOf(mesh.objectId()));
    if (found == meshes_.end()) {
        // Without readable data there is nothing to create buffers from. A mesh that became
        // unreadable after its upload is found above and goes on drawing from its old buffers.
        if (!mesh.isReadable())
            return nullptr;
        upload(mesh);
        found = meshes_.find(keyOf(mesh.objectId()));
    }
    GpuMesh& gpu = found->second;
    if (mesh.isReadable()) {
        // uploadPositions writes into storage of the old size, so a changed vertex count must take
        // the full path even if attributesVersion stayed the same.
        bool sameCount = mesh.vertexCount() == gpu.vertexCount;
        if (mesh.attributesVersion() != gpu.attributesVersion || !sameCount)
            uploadAll(mesh, gpu);
        else if (mesh.version() != gpu.version)
            uploadPositions(mesh, gpu);
    }
    return gpu.parts.empty() ? nullptr : &gpu;
}

void MeshCache::upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[keyOf(mesh.objectId())];
    // A second upload of the same mesh reuses its OpenGL names and only replaces their contents.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        GLuint buffers[4];
        glGenBuffers(4, buffers);
        gpu.positions = buffers[0];
        gpu.normals = buffers[1];
        gpu.uvs = buffers[2];
        gpu.indices = buffers[3];
    }
    uploadAll(mesh, gpu);
}

// Missing streams are sent as zeros, so that every mesh binds the same attributes.
void MeshCache::uploadAll(const Mesh& mesh, GpuMesh& gpu) {
    ++fullUploads_;
    size_t count = static_cast<size_t>(mesh.vertexCount());
    GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    fill(gpu.positions, mesh.vertices(), usage);
    vec3Scratch_.assign(mesh.normals().begin(), mesh.normals().end());
    // Pads a short or missing stream with zeros and cuts a long one, so that every index valid for
    // the positions is valid here as well.
    vec3Scratch_.resize(count, Vec3(0.0f));
    fill(gpu.normals, vec3Scratch_, GL_STATIC_DRAW);
    mesh.getUVs(0, uvScratch_);
    uvScratch_.resize(count, Vec2(0.0f));
    fill(gpu.uvs, uvScratch_, GL_STATIC_DRAW);

    indexScratch_.clear();
    gpu.parts.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const SubMesh& subMesh = mesh.subMesh(s);
        // All submeshes share one index buffer, so each part begins where the indices gathered so
        // far end.
        GpuMesh::Part part{modeOf(subMesh.topology), 0, indexScratch_.size() * sizeof(uint32_t)};
        auto push = [&](int32_t index) {
            indexScratch_.push_back(static_cast<uint32_t>(index + subMesh.baseVertex));
        };
        if (subMesh.topology == Topology::Quads) {
            // Each four corners become the triangles 0 1 2 and 0 2 3; one to three indices left
            // over at the end are dropped.
            for (size_t q = 0; q + 3 < subMesh.indices.size(); q += 4) {
                for (size_t corner : {0, 1, 2, 0, 2, 3})
                    push(subMesh.indices[q + corner]);
            }
        } else {
            for (int32_t index : subMesh.indices)
                push(index);
        }
        // Example: after a first part of 6 indices the offset is 24 bytes, so with 18 indices
        // gathered this part has 18 - 24 / 4 = 12.
        part.count = static_cast<GLsizei>(indexScratch_.size() - part.offset / sizeof(uint32_t));
        gpu.parts.push_back(part);
    }
    glBindVertexArray(gpu.vertexArray);
    attribute(0, gpu.positions, 3);
    attribute(1, gpu.normals, 3);
    attribute(2, gpu.uvs, 2);
    // The vertex array records this binding, so it must be made while the array is bound; drawing
    // then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.vertexCount = mesh.vertexCount();
    gpu.version = mesh.version();
    gpu.attributesVersion = mesh.attributesVersion();
}

void MeshCache::uploadPositions(const Mesh& mesh, GpuMesh& gpu) {
    ++positionUploads_;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.positions);
    bufferSubData(GL_ARRAY_BUFFER, 0,
                  static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vec3)),
                  mesh.vertices().data());
    gpu.version = mesh.version();
}

void MeshCache::forgetDestroyed() {
    for (auto found = meshes_.begin(); found != meshes_.end();) {
        // Undoes keyOf: the index is in the upper 32 bits, the generation in the lower. The
        // generation keeps a new object that reuses an index from matching the old entry.
        ObjectId id{static_cast<uint32_t>(found->first >> 32), static_cast<uint32_t>(found->first)};
        if (ObjectTable::find(id)) {
            ++found;
            continue;
        }
        release(found->second);
        // erase returns the next entry, which is why the loop header does not advance.
        found = meshes_.erase(found);
    }
}

void MeshCache::release(GpuMesh& gpu) {
    GLuint buffers[] = {gpu.positions, gpu.normals, gpu.uvs, gpu.indices};
    glDeleteBuffers(4, buffers);
    glDeleteVertexArrays(1, &gpu.vertexArray);
}

} // namespace platform
