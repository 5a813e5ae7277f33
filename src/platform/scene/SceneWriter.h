#pragma once
// Writes object trees in the scene file format. In File mode references leave the written
// trees as null and assets made at run time as null; in Copy mode (instantiate) they are kept
// as live handles, so that a copy refers to the same outside objects as its original.

#include "platform/core/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace platform {

class Assets;
class GameObject;

class SceneWriter : public FieldWriter {
public:
    enum class Mode { File, Copy };

    explicit SceneWriter(const Assets& assets, Mode mode = Mode::File)
        : assets_(assets), mode_(mode) {}

    /// {"objects": [...]} for these root objects and everything below them.
    nlohmann::json write(const std::vector<const GameObject*>& roots);

    nlohmann::json object(const Object* object) override;
    nlohmann::json asset(const Object* asset) override;

private:
    void assignIds(const GameObject& object);
    nlohmann::json writeObject(const GameObject& object);
    nlohmann::json live(const Object& object) const;

    const Assets& assets_;
    Mode mode_;
    std::map<const GameObject*, std::string> ids_;
};

} // namespace platform
