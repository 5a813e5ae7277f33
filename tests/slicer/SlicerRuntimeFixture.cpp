/*
 * Builds an engine on a temporary assets folder, then creates meshes, objects and controllers in
 * its world for the tests. The engine works from that folder, so the files are written before it
 * is constructed, and the same options serve again when openScenes replaces it. The helpers stack
 * on one another: controller and shown place their components on what object creates. The pointers
 * they hand out belong to the world and end with the engine.
 */
#include "slicer/SlicerRuntimeFixture.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerKinds.h"
#include "slicer/core/SlicerConfiguration.h"

SlicerRuntimeFixture::SlicerRuntimeFixture(std::optional<std::string> settings, bool playing) {
    if (settings)
        assets_.write("resources/SlicerConfiguration.json", *settings);
    options_.assetsDir = assets_.path();
    options_.echoLog = false;
    options_.playing = playing;
    options_.registrations = {registerSlicerKinds};
    engine_ = std::make_unique<Engine>(options_);
}

// Two scenes a and b give {"scenes": ["a", "b"]}; the paths go in as they are, without escaping.
// Pointers obtained from the earlier engine are invalid afterwards.
void SlicerRuntimeFixture::openScenes(
    const std::vector<std::pair<std::string, std::string>>& scenes) {
    std::string build = R"({"scenes": [)";
    for (size_t i = 0; i < scenes.size(); ++i) {
        build += (i ? ", \"" : "\"") + scenes[i].first + "\"";
        assets_.write(scenes[i].first, scenes[i].second);
    }
    assets_.write("build.json", build + "]}");
    // Assigning alone would construct the new engine while the old one still lived, so the old one
    // is destroyed first.
    engine_.reset();
    engine_ = std::make_unique<Engine>(options_);
    engine_->scenes().open(0);
}

SlicerRuntimeFixture::~SlicerRuntimeFixture() {
    engine_.reset();
    // Back to the defaults, so that later tests do not see this one's switches.
    SlicerConfiguration::LoadConfiguration();
}

void SlicerRuntimeFixture::frame(int count) {
    for (int i = 0; i < count; ++i)
        engine_->step(1.0f / 60.0f);
}

Mesh* SlicerRuntimeFixture::boxMesh(Vec3 min, Vec3 max, const std::string& name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->setName(name);
    std::vector<Vec3> corners;
    std::vector<Vec2> uvs;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index choose max over min for x, y and z: corner 5 is {max.x,
        // min.y, max.z}, with texture coordinate {1, 0}.
        corners.push_back({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z});
        uvs.push_back({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1)});
    }
    mesh->setVertices(corners);
    mesh->setUVs(0, uvs);
    mesh->setTriangles(std::vector<int32_t>{0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                            2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return engine_->world().adopt(std::move(mesh));
}

GameObject* SlicerRuntimeFixture::object(const std::string& name, Transform* parent,
                                         Vec3 localPosition) {
    GameObject* made = engine_->world().createObject(name, parent);
    made->transform().setLocalPosition(localPosition);
    return made;
}

GameObject* SlicerRuntimeFixture::shown(const std::string& name, Transform* parent, Mesh* mesh,
                                        Vec3 localPosition) {
    GameObject* made = object(name, parent, localPosition);
    made->addComponent<MeshFilter>()->setSharedMesh(mesh);
    made->addComponent<MeshRenderer>();
    return made;
}

SlicerController* SlicerRuntimeFixture::controller(const std::string& name, Vec3 size, Vec3 slices,
                                                   bool meshSlicer, bool colliderSlicer,
                                                   Transform* parent, Vec3 localPosition) {
    GameObject* root = object(name, parent, localPosition);
    auto* made = root->addComponent<SlicerController>();
    made->Size = size;
    made->Slices = slices;
    if (meshSlicer)
        root->addComponent<MeshSlicerComponent>();
    if (colliderSlicer)
        root->addComponent<ColliderSlicerComponent>();
    return made;
}
