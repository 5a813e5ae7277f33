#pragma once
// Builds scene objects from the scene file format. The whole input is checked while it is built;
// on any fault every object made so far is destroyed without hooks and SceneError names the
// file, the JSON pointer, the object, the field and what was expected. Creation hooks run only
// in finish(), once everything is in place. The run-time assets the scene carries ("assets")
// are made first and belong to the world's scene.

#include "platform/core/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace platform {

class Assets;
class GameObject;
class KindRegistry;
class Transform;
class World;

class SceneReader {
public:
    /// Makes objects in `world`, components of the kinds in `kinds`, and loads the assets the
    /// fields name from `assets`.
    SceneReader(World& world, const KindRegistry& kinds, Assets& assets, std::string source);
    ~SceneReader();

    /// Makes the assets and objects of `scene` ({"objects": [...], "assets": [...]}) under
    /// `parent` and returns the roots it made, in order. Throws SceneError and leaves nothing
    /// behind on bad input.
    std::vector<GameObject*> build(const nlohmann::json& scene, Transform* parent);
    /// Runs the creation and enable hooks of what build() made.
    void finish();

private:
    class Context;
    struct Pending {
        GameObject* object;
        const nlohmann::json* json;
        std::string pointer;
        // The components listed in the input, in listed order.
        std::vector<Component*> listed;
    };

    void makeAssets(const nlohmann::json& assets);
    GameObject* makeObject(const nlohmann::json& json, const std::string& pointer,
                           Transform* parent);
    void makeComponents(GameObject& object, const nlohmann::json& json, const std::string& pointer,
                        std::vector<Component*>& listed);
    void readFields(const Pending& pending);
    void readTransformFields(GameObject& object, const nlohmann::json& json,
                             const std::string& pointer);
    void readComponentFields(Component& component, const nlohmann::json& json,
                             const std::string& pointer, GameObject& object);
    [[noreturn]] void fail(const std::string& pointer, const GameObject* object,
                           const std::string& what) const;

    World& world_;
    const KindRegistry& kinds_;
    Assets& assets_;
    std::string source_;
    bool loading_ = false;
    Transform* buildParent_ = nullptr;
    std::vector<GameObject*> created_;
    std::vector<Object*> createdAssets_;
    std::map<std::string, Object*, std::less<>> assetIds_;
    std::vector<Pending> pending_;
    std::map<std::string, GameObject*, std::less<>> ids_;
};

} // namespace platform
