#pragma once
// Builds what one frame draws from the scene, on the processor alone (no OpenGL call), so that
// its cost can be told apart from the graphics driver's: walks the active objects, culls
// renderers against the main camera's view, fills one instance record per renderer and
// material slot (model and normal matrices, property-block or material colour and texture
// tiling, gloss), sorts opaque slots by material and mesh and batches those sharing both into
// one instanced draw, sorts transparent slots back to front, lays particles and trails out as
// camera-facing triangles, and gathers the root canvases. A warm frame allocates nothing.

#include "platform/core/Math.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"

#include <vector>

namespace platform {

class Camera;
class Canvas;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

/// One renderer's slot as the mesh shader reads it, per instance.
struct InstanceData {
    Mat4 model{1.0f};
    glm::mat3 normal{1.0f};
    Rgba color;
    /// Tiling (xy) and offset (zw) of the main texture.
    Vec4 mainTexSt{1.0f, 1.0f, 0.0f, 0.0f};
    /// x: gloss (strength of the light's highlight).
    Vec4 params{0.0f};
};

/// Instances [first, first + count) of `instances`, drawn with one call.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
};

/// A corner of a textured, coloured triangle: UI, text, particles and trails.
struct SpriteVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Rgba color;
};

struct FrameLight {
    /// Of unit length, from the surfaces towards the light.
    Vec3 toLight{0.0f, 1.0f, 0.0f};
    Vec3 color{0.0f};
    Vec3 ambient{1.0f};
};

class FrameBuilder {
public:
    /// Builds the frame for a framebuffer of `aspect` (width / height).
    void build(float aspect);

    /// False when no camera is enabled: the frame shows only screen-space canvases.
    bool hasCamera() const { return camera_ != nullptr; }
    Rgba clearColor() const { return clearColor_; }
    const Mat4& viewProjection() const { return viewProjection_; }
    Vec3 cameraPosition() const { return cameraPosition_; }
    const FrameLight& light() const { return light_; }
    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<MeshBatch>& opaque() const { return opaque_; }
    /// Back to front.
    const std::vector<MeshBatch>& transparent() const { return transparent_; }
    /// Triangles of particles and trails, in world space.
    const std::vector<SpriteVertex>& effects() const { return effects_; }
    /// Canvases that lie in no other canvas, in hierarchy order.
    const std::vector<const Canvas*>& canvases() const { return canvases_; }
    /// Renderer slots culled as outside the view.
    int culled() const { return culled_; }

private:
    struct Item {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        float depth;
        uint32_t source;
    };
    struct Frustum {
        Vec4 planes[6];
        bool outside(const Aabb& box) const;
    };

    void reset();
    void visit(const GameObject& object, const Mat4& parentWorld, bool inCanvas);
    void addRenderer(const MeshRenderer& renderer, const Mesh& mesh, const Mat4& world);
    void addParticles(const ParticleSystem& particles);
    void addTrail(const TrailRenderer& trail);
    void addQuad(const Vec3 (&corners)[4], Rgba near, Rgba far);
    void batch(const std::vector<Item>& items, std::vector<MeshBatch>& out);

    const Camera* camera_ = nullptr;
    bool lightFound_ = false;
    Rgba clearColor_;
    Mat4 viewProjection_{1.0f};
    Vec3 cameraPosition_{0.0f};
    Vec3 cameraForward_{0.0f, 0.0f, 1.0f};
    Vec3 cameraRight_{1.0f, 0.0f, 0.0f};
    Vec3 cameraUp_{0.0f, 1.0f, 0.0f};
    Frustum frustum_;
    FrameLight light_;
    std::vector<Item> opaqueItems_;
    std::vector<Item> transparentItems_;
    std::vector<InstanceData> sources_;
    std::vector<InstanceData> instances_;
    std::vector<MeshBatch> opaque_;
    std::vector<MeshBatch> transparent_;
    std::vector<SpriteVertex> effects_;
    std::vector<const Canvas*> canvases_;
    int culled_ = 0;
};

} // namespace platform
