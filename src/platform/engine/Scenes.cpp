/*
 * Switches between the scenes of the build, and copies or saves object trees. A request only notes
 * an index, which openRequested() later hands to replace(), while open() goes there at once; each
 * of these ways in first asks the build list for a refusal, so replace() relies on a valid index.
 * Loading and copying share one shape: inside a change batch the objects are built, then adjusted,
 * and finish() comes last.
 */
#include "platform/engine/Scenes.h"

#include "platform/core/ChangeBatch.h"
#include "platform/core/SceneError.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/SceneCloner.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneWriter.h"

namespace platform {

Scenes::Scenes(World& world, const KindRegistry& kinds, Assets& assets)
    : world_(world), kinds_(kinds), assets_(assets),
      build_(BuildList::read(assets.root() / "build.json")) {}

bool Scenes::request(int buildIndex) {
    if (std::string refusal = build_.refusal(buildIndex); !refusal.empty()) {
        world_.log().error("cannot load " + refusal);
        return false;
    }
    // A later accepted request replaces this one; a refused one leaves it standing.
    requested_ = buildIndex;
    return true;
}

bool Scenes::request(std::string_view name) {
    if (std::string refusal = build_.refusal(name); !refusal.empty()) {
        world_.log().error("cannot load " + refusal);
        return false;
    }
    requested_ = build_.indexOf(name);
    return true;
}

void Scenes::openRequested() {
    if (!requested_)
        return;
    // Cleared before loading, so a scene that throws is not tried again next frame, and a request
    // made while replace() runs is kept for the next call.
    int index = *requested_;
    requested_.reset();
    replace(index);
}

void Scenes::open(int buildIndex) {
    if (std::string refusal = build_.refusal(buildIndex); !refusal.empty())
        throw SceneError(refusal);
    replace(buildIndex);
}

void Scenes::open(std::string_view name) {
    if (std::string refusal = build_.refusal(name); !refusal.empty())
        throw SceneError(refusal);
    replace(*build_.indexOf(name));
}

void Scenes::replace(int buildIndex) {
    std::filesystem::path file = assets_.resolve(build_.path(buildIndex));
    // Read and build the new scene first: a bad file leaves the current scene untouched.
    World::SceneContents previous = world_.sceneContents();
    ChangeBatch batch;
    SceneReader reader(world_, kinds_, assets_, file.string());
    // The old contents were listed before this call, so the objects made here are not among those
    // destroyed below.
    reader.build(JsonFile::read(file), nullptr);
    world_.destroyScene(previous);
    index_ = buildIndex;
    name_ = build_.name(buildIndex);
    // Comes after index_ and name_ are set, so whatever it runs sees the new scene as the current
    // one.
    reader.finish();
}

void Scenes::save(const std::filesystem::path& file) const {
    std::vector<GameObject*> roots = world_.sceneContents().roots;
    std::vector<const GameObject*> objects(roots.begin(), roots.end());
    JsonFile::write(file, SceneWriter(assets_).write(objects));
}

GameObject* Scenes::copy(const GameObject& original, Transform* parent,
                         const std::pair<Vec3, Quat>* worldPose) {
    ChangeBatch batch;
    SceneCloner cloner(world_, assets_);
    GameObject* copy = cloner.build(original, parent);
    // The pose is set before the creation hooks run, so they see where the copy stands.
    if (worldPose) {
        copy->transform().setPosition(worldPose->first);
        copy->transform().setRotation(worldPose->second);
    }
    cloner.finish();
    return copy;
}

GameObject* Scenes::instantiate(const GameObject& original, Transform* parent) {
    return copy(original, parent, nullptr);
}

GameObject* Scenes::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    const std::pair<Vec3, Quat> pose(position, rotation);
    return copy(original, parent, &pose);
}

} // namespace platform
