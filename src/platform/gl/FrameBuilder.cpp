/*
 * Turns the world's active objects into the lists drawn for one frame: instanced mesh batches,
 * effect triangles and canvases. build() clears the last frame, takes the camera's pose and
 * frustum, and lets visit() walk the hierarchy; each visible renderer slot leaves its instance
 * data in sources_ and a small sort record in one of the two item lists. Sorting moves only the
 * records, and batch() then copies the data to instances_ in draw order. Without a camera, meshes,
 * particles and trails are skipped, but the light and the canvases are still collected.
 */
#include "platform/gl/FrameBuilder.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

namespace {

Vec3 rgb(Rgba color, float scale = 1.0f) {
    return Vec3(color.r, color.g, color.b) * scale;
}

Rgba withAlpha(Rgba color, float alpha) {
    color.a *= alpha;
    return color;
}

} // namespace

// Planes of the view from the rows of the view-projection matrix (Gribb and Hartmann); a box is
// outside when it lies wholly behind one of them.
bool FrameBuilder::Frustum::outside(const Aabb& box) const {
    for (const Vec4& plane : planes) {
        Vec3 normal(plane);
        // The box's half-size measured along the normal. For normal (1, 0, 0) and extents (2, 3,
        // 4) it is 2, so a centre 3 behind the plane gives -3 + 2 = -1: outside. Planes need no
        // normalizing, since only the sign counts and all terms scale alike.
        float reach = glm::dot(glm::abs(normal), box.extents);
        if (glm::dot(normal, box.center) + plane.w + reach < 0.0f)
            return true;
    }
    // A box near a corner of the view can be out of sight without being behind any single plane;
    // it is kept and drawn needlessly.
    return false;
}

void FrameBuilder::build(float aspect) {
    reset();
    camera_ = Camera::main();
    if (camera_) {
        const Transform& eye = camera_->transform();
        Quat rotation = eye.rotation();
        cameraPosition_ = eye.position();
        cameraForward_ = rotation * Vec3(0.0f, 0.0f, 1.0f);
        cameraRight_ = rotation * Vec3(1.0f, 0.0f, 0.0f);
        cameraUp_ = rotation * Vec3(0.0f, 1.0f, 0.0f);
        clearColor_ = camera_->backgroundColor;
        viewProjection_ = camera_->projectionMatrix(aspect) * camera_->worldToCameraMatrix();
        const Mat4& m = viewProjection_;
        for (int row = 0; row < 3; ++row) {
            // glm indexes by column first, so a row is gathered across the four columns. A point
            // is in view where -w <= r <= w, hence the planes w + r and w - r; row 1, for example,
            // fills planes 2 and 3.
            Vec4 r(m[0][row], m[1][row], m[2][row], m[3][row]);
            Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
            frustum_.planes[row * 2] = w + r;
            frustum_.planes[row * 2 + 1] = w - r;
        }
    }
    for (const GameObject* root : World::current().roots())
        visit(*root, Mat4(1.0f), false);
    // Brings equal material, mesh and submesh together so that batch() can join them; the source
    // index keeps ties in visiting order.
    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        return std::tie(a.material, a.mesh, a.subMesh, a.source) <
               std::tie(b.material, b.mesh, b.subMesh, b.source);
    });
    batch(opaqueItems_, opaque_);
    // Far to near, as blending needs. Items share a batch here only when they happen to be
    // neighbours in depth.
    std::sort(transparentItems_.begin(), transparentItems_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.source < b.source;
    });
    batch(transparentItems_, transparent_);
}

// The camera's pose and the frustum keep their old values, so code here must check camera_ before
// using them.
void FrameBuilder::reset() {
    camera_ = nullptr;
    lightFound_ = false;
    clearColor_ = {0.0f, 0.0f, 0.0f, 1.0f};
    light_ = {};
    opaqueItems_.clear();
    transparentItems_.clear();
    sources_.clear();
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    effects_.clear();
    canvases_.clear();
    culled_ = 0;
}

void FrameBuilder::visit(const GameObject& object, const Mat4& parentWorld, bool inCanvas) {
    if (!object.activeSelf())
        return;
    Mat4 world = parentWorld * object.transform().localMatrix();
    // Gathered over the whole loop because filter and renderer may come in either order; of
    // several enabled ones the last counts.
    const MeshRenderer* renderer = nullptr;
    const MeshFilter* filter = nullptr;
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        if (!component.enabled())
            continue;
        if (auto* r = component.as<MeshRenderer>())
            renderer = r;
        else if (auto* f = component.as<MeshFilter>())
            filter = f;
        else if (auto* particles = component.as<ParticleSystem>())
            addParticles(*particles);
        else if (auto* trail = component.as<TrailRenderer>())
            addTrail(*trail);
        else if (auto* light = component.as<Light>(); light && !lightFound_) {
            // Only the first enabled light met is used. Column 2 of the world matrix is the
            // object's forward axis, so its negation points back to the light.
            lightFound_ = true;
            light_.toLight = -glm::normalize(Vec3(world[2]));
            light_.color = rgb(light->color, light->intensity);
            light_.ambient = rgb(light->ambientColor);
        } else if (auto* canvas = component.as<Canvas>(); canvas && !inCanvas) {
            canvases_.push_back(canvas);
            // Passed down to the children, so a canvas nested in another is not listed again.
            inCanvas = true;
        }
    }
    if (camera_ && renderer && filter && filter->sharedMesh())
        addRenderer(*renderer, *filter->sharedMesh(), world);
    for (const Transform* child : object.transform().children())
        visit(child->gameObject(), world, inCanvas);
}

void FrameBuilder::addRenderer(const MeshRenderer& renderer, const Mesh& mesh, const Mat4& world) {
    Aabb box = mesh.bounds().transformed(world);
    const auto& materials = renderer.sharedMaterials();
    // A mesh with 3 submeshes and 2 materials gets 2 slots: its third submesh is not drawn.
    int slots = std::min(mesh.subMeshCount(), static_cast<int>(materials.size()));
    if (frustum_.outside(box)) {
        culled_ += slots;
        return;
    }
    // Keeps normals perpendicular to their surfaces under uneven scale: a scale of (2, 1, 1)
    // becomes (0.5, 1, 1).
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(world));
    float depth = glm::dot(box.center - cameraPosition_, cameraForward_);
    for (int slot = 0; slot < slots; ++slot) {
        const Material* material = materials[static_cast<size_t>(slot)].get();
        if (!material)
            continue;
        InstanceData& data = sources_.emplace_back();
        data.model = world;
        data.normal = normal;
        data.color = material->color();
        // The block's values travel with the instance, so renderers with different blocks can
        // still share a batch. A colour stored as Rgba wins over one stored as a vector.
        if (const MaterialPropertyBlock* block = renderer.findPropertyBlock(slot)) {
            if (std::optional<Rgba> color = block->getColor("_Color"))
                data.color = *color;
            else if (std::optional<Vec4> vector = block->getVector("_Color"))
                data.color = {vector->x, vector->y, vector->z, vector->w};
            if (std::optional<Vec4> st = block->getVector("_MainTex_ST"))
                data.mainTexSt = *st;
            if (std::optional<float> gloss = block->getFloat("_Glossiness"))
                data.params.x = *gloss;
        }
        // Refers to the data by index, which stays right while sources_ grows.
        Item item{&mesh, slot, material, depth, static_cast<uint32_t>(sources_.size() - 1)};
        (material->isTransparent() ? transparentItems_ : opaqueItems_).push_back(item);
    }
}

// Neighbouring items of equal mesh, submesh and material share a batch.
void FrameBuilder::batch(const std::vector<Item>& items, std::vector<MeshBatch>& out) {
    for (const Item& item : items) {
        // A new batch starts at the current end of instances_, so its instances lie in one run:
        // three items with materials A, A, B and the same submesh, added to empty lists, give
        // starts 0 and 2 with counts 2 and 1.
        if (out.empty() || out.back().mesh != item.mesh || out.back().subMesh != item.subMesh ||
            out.back().material != item.material)
            out.push_back({item.mesh, item.subMesh, item.material,
                           static_cast<uint32_t>(instances_.size()), 0});
        ++out.back().count;
        instances_.push_back(sources_[item.source]);
    }
}

void FrameBuilder::addParticles(const ParticleSystem& particles) {
    if (!camera_)
        return;
    // Half the size each way along the camera's own axes, so the quad faces the viewer.
    Vec3 right = cameraRight_ * (particles.startSize * 0.5f);
    Vec3 up = cameraUp_ * (particles.startSize * 0.5f);
    for (const Particle& particle : particles.particles()) {
        const Vec3& p = particle.position;
        const Vec3 corners[4] = {p - right - up, p + right - up, p + right + up, p - right + up};
        Rgba color = withAlpha(particle.color, particles.lifeLeft(particle));
        addQuad(corners, color, color);
    }
}

// A ribbon facing the camera, narrowing and fading towards the oldest point.
void FrameBuilder::addTrail(const TrailRenderer& trail) {
    const std::vector<TrailPoint>& points = trail.points();
    if (!camera_ || points.size() < 2)
        return;
    size_t last = points.size() - 1;
    // Offset from the trail's centre line to its edge at point i, at right angles to both the
    // trail and the line to the camera. The width grows from 0 at point 0: with 5 points and width
    // 2, point 2 gets 0.5 and point 4 gets 1. Where the cross product nearly vanishes, as for
    // coinciding points, the camera's right axis stands in.
    auto side = [&](size_t i) {
        Vec3 along = points[std::min(i + 1, last)].position - points[i == 0 ? 0 : i - 1].position;
        Vec3 across = glm::cross(along, cameraPosition_ - points[i].position);
        float length = glm::length(across);
        float halfWidth = trail.width * 0.5f * static_cast<float>(i) / static_cast<float>(last);
        return (length > 1e-6f ? across / length : cameraRight_) * halfWidth;
    };
    Vec3 previous = side(0);
    for (size_t i = 0; i < last; ++i) {
        Vec3 next = side(i + 1);
        const Vec3& a = points[i].position;
        const Vec3& b = points[i + 1].position;
        const Vec3 corners[4] = {a - previous, a + previous, b + next, b - next};
        float share = static_cast<float>(i) / static_cast<float>(last);
        float nextShare = static_cast<float>(i + 1) / static_cast<float>(last);
        addQuad(corners, withAlpha(trail.color, share), withAlpha(trail.color, nextShare));
        // The next quad begins with the side this one ended on, so the ribbon has no gaps.
        previous = next;
    }
}

// Corners 0 and 1 take `near`, 2 and 3 `far`.
void FrameBuilder::addQuad(const Vec3 (&corners)[4], Rgba near, Rgba far) {
    // Two triangles sharing the diagonal from 0 to 2, so the corners must be given in order around
    // the quad.
    for (int corner : {0, 1, 2, 0, 2, 3})
        effects_.push_back({corners[corner], Vec2(0.0f), corner < 2 ? near : far});
}

} // namespace platform
