/*
 * Reads the ordered list of scene paths and answers lookups by index or by name. A missing file is
 * remembered rather than thrown, so the refusal texts can later tell it from a file that lists
 * nothing. Both refusal() overloads first test whether the scene is listed and only then look for
 * the reason.
 */
#include "platform/scene/BuildList.h"

#include "platform/core/SceneError.h"
#include "platform/scene/InputFile.h"
#include "platform/scene/JsonFile.h"

#include <fmt/format.h>

namespace platform {

BuildList BuildList::read(const std::filesystem::path& file) {
    BuildList build;
    build.file_ = file;
    if (InputFile::missing(file)) {
        build.missing_ = true;
        return build;
    }
    nlohmann::json json = JsonFile::read(file);
    // The tests run in this order because contains() must confirm the key before operator[], which
    // would insert a null on a non-const object.
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_array())
        throw SceneError(
            fmt::format("{}: /scenes: expected an array of scene paths", file.string()));
    const nlohmann::json& scenes = json["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string())
            throw SceneError(
                fmt::format("{}: /scenes/{}: expected a scene path (a string)", file.string(), i));
        build.scenes_.push_back(scenes[i].get<std::string>());
    }
    return build;
}

std::string BuildList::name(int index) const {
    // "scenes/level1.json" gives "level1". An index out of range, a negative one included, makes
    // path() throw std::out_of_range.
    return std::filesystem::path(path(index)).stem().string();
}

// The first match wins: with "scenes/a.json" and "bonus/a.json", "a" gives 0.
std::optional<int> BuildList::indexOf(std::string_view name) const {
    for (int i = 0; i < count(); ++i) {
        if (this->name(i) == name)
            return i;
    }
    return std::nullopt;
}

std::string BuildList::emptiness() const {
    if (missing_)
        return fmt::format("{}: missing", file_.string());
    if (scenes_.empty())
        return fmt::format("{}: lists no scenes", file_.string());
    return {};
}

std::string BuildList::refusal(int index) const {
    if (index >= 0 && index < count())
        return {};
    // An empty list refuses every index, so its own fault is named first. With two scenes, index 2
    // gets the text below.
    if (std::string empty = emptiness(); !empty.empty())
        return fmt::format("scene {}: {}", index, empty);
    return fmt::format("scene {}: not in the build: {} lists {} scenes", index, file_.string(),
                       count());
}

std::string BuildList::refusal(std::string_view name) const {
    // This tests whether an index was found, not its value, so scene 0 counts as listed.
    if (indexOf(name))
        return {};
    if (std::string empty = emptiness(); !empty.empty())
        return fmt::format("scene \"{}\": {}", name, empty);
    return fmt::format("scene \"{}\": not in the build ({})", name, file_.string());
}

} // namespace platform
