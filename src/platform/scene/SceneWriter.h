#pragma once
// Writes object trees in the scene file format. Assets made at run time whose type has an
// embedding (meshes) are written into the scene's "assets" list and referred to by their id
// there, so that a loaded scene has them back. References that leave the written trees, and
// other run-time assets, are written as null.

#include "platform/core/FieldCodec.h"
#include "platform/scene/Assets.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class SceneWriter : public FieldWriter {
public:
    explicit SceneWriter(const Assets& assets) : assets_(assets) {}

    /// {"objects": [...]} for these root objects and everything below them, with "assets": [...]
    /// when they refer to run-time assets that can be written.
    nlohmann::json write(const std::vector<const GameObject*>& roots);

    nlohmann::json object(const Object* object) override;
    nlohmann::json asset(const Object* asset) override;

private:
    void assignIds(const GameObject& object);
    nlohmann::json writeObject(const GameObject& object);
    /// {"asset": id}, writing the asset into the "assets" list the first time.
    nlohmann::json embed(const Object& asset, const Assets::Embedding& embedding);

    const Assets& assets_;
    std::map<const GameObject*, std::string> ids_;
    std::map<const Object*, std::string> assetIds_;
    nlohmann::json embedded_;
};

} // namespace platform
