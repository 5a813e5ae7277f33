#pragma once
// The scenes of the build in play: opens one by build index or name, replaces the current one
// at the end of a frame on request, saves it, and copies object trees. The engine makes one;
// game code reaches it as Scenes::current().

#include "platform/core/Current.h"
#include "platform/core/Math.h"
#include "platform/scene/BuildList.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Assets;
class GameObject;
class KindRegistry;
class Transform;
class World;

class Scenes : public Current<Scenes> {
public:
    static constexpr const char* serviceName = "Scenes";

    /// Reads the build list under the assets folder; throws SceneError when it is malformed.
    /// Each scene opened or copied is one change batch.
    Scenes(World& world, const KindRegistry& kinds, Assets& assets);

    const BuildList& build() const { return build_; }
    /// Loads a scene now, replacing the current one. Throws SceneError; nothing changes then.
    void open(int buildIndex);
    void open(std::string_view name);
    /// Asks for a scene to replace the current one at the end of the frame. Returns false, and
    /// logs an error, when no scene of the build has this index or name.
    bool request(int buildIndex);
    bool request(std::string_view name);
    /// Opens the requested scene, if any (the end of the frame).
    void openRequested();
    int index() const { return index_; }
    const std::string& name() const { return name_; }
    /// Writes the objects of the current scene (not the kept ones) in the scene file format.
    void save(const std::filesystem::path& file) const;

    /// A deep copy of `original` and everything below it, placed at a world pose; references
    /// inside the copied tree lead to the copy, references outside stay as they are.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    /// A deep copy that keeps the original's local pose, under `parent`.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

private:
    void replace(int buildIndex);
    GameObject* copy(const GameObject& original, Transform* parent,
                     const std::pair<Vec3, Quat>* worldPose);

    World& world_;
    const KindRegistry& kinds_;
    Assets& assets_;
    BuildList build_;
    std::optional<int> requested_;
    int index_ = -1;
    std::string name_;
};

} // namespace platform
