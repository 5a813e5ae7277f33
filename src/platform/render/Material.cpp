/*
 * Builds a material from a JSON file, checking every value before it is stored and reporting
 * failures with the file and the key. Reading takes two passes: the first fills in the material
 * and loads its texture, the second applies wrap modes to that texture. An exception on the way
 * frees the partly filled material through its unique_ptr.
 */
#include "platform/render/Material.h"

#include "platform/core/SceneError.h"
#include "platform/scene/Assets.h"
#include "platform/scene/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& key,
                         const char* expected) {
    throw SceneError(fmt::format("{}: /{}: expected {}", file.string(), key, expected));
}

// A value that is not a string skips the search and is refused like an unknown name. Since refuse
// never returns, no return is needed after it.
WrapMode wrapModeOf(const nlohmann::json& value, const std::filesystem::path& file,
                    const std::string& key) {
    static const std::array<std::pair<const char*, WrapMode>, 4> names{{
        {"repeat", WrapMode::Repeat},
        {"clamp", WrapMode::Clamp},
        {"mirror", WrapMode::Mirror},
        {"mirrorOnce", WrapMode::MirrorOnce},
    }};
    if (value.is_string()) {
        for (const auto& [name, mode] : names) {
            if (value.get<std::string>() == name)
                return mode;
        }
    }
    refuse(file, key, "\"repeat\", \"clamp\", \"mirror\" or \"mirrorOnce\"");
}

// Checks the range as a double, before the value is narrowed: 1e39 is a valid JSON number but
// exceeds the largest float, about 3.4e38.
bool isFloat(const nlohmann::json& value) {
    return value.is_number() &&
           std::abs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

} // namespace

std::unique_ptr<Material> Material::read(const std::filesystem::path& file, Assets& assets) {
    nlohmann::json json = JsonFile::read(file);
    if (!json.is_object())
        throw SceneError(fmt::format("{}: expected an object", file.string()));
    auto material = std::make_unique<Material>();
    Texture* texture = nullptr;
    for (const auto& [key, value] : json.items()) {
        if (key == "color") {
            // The size is tested before the elements are indexed below.
            if (!value.is_array() || value.size() != 4 ||
                !std::all_of(value.begin(), value.end(), isFloat))
                refuse(file, key, "an array of 4 numbers within the range of a float");
            material->color_ = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                value[3].get<float>()};
        } else if (key == "mainTexture") {
            if (!value.is_string())
                refuse(file, key, "a texture path");
            try {
                texture = assets.load<Texture>(value.get<std::string>());
            } catch (const SceneError& e) {
                // Rethrown so that the message also names this material and its key, ahead of the
                // texture's own error.
                throw SceneError(fmt::format("{}: /{}: {}", file.string(), key, e.what()));
            }
            material->mainTexture_ = texture;
        } else if (key == "shader") {
            // A JSON value of another type compares unequal to both strings, so numbers and null
            // are refused here too.
            if (value != "lit" && value != "unlit")
                refuse(file, key, "\"lit\" or \"unlit\"");
            material->shading_ = value == "lit" ? Shading::Lit : Shading::Unlit;
        } else if (key == "transparent") {
            if (!value.is_boolean())
                refuse(file, key, "true or false");
            material->transparent_ = value.get<bool>();
        } else if (key != "wrapMode" && key != "wrapModeU" && key != "wrapModeV") {
            // Wrap keys pass through to the loop below; any other key is an error, so a misspelt
            // setting does not go unnoticed.
            throw SceneError(fmt::format("{}: /{}: unknown key", file.string(), key));
        }
    }
    // Runs after all keys are read, because it needs the texture whatever order they come in.
    // "wrapMode" is applied first, so that "wrapModeU" or "wrapModeV" can override it for one
    // axis.
    for (const char* key : {"wrapMode", "wrapModeU", "wrapModeV"}) {
        if (!json.contains(key))
            continue;
        WrapMode mode = wrapModeOf(json[key], file, key);
        if (!texture)
            refuse(file, key, "a \"mainTexture\" to apply the wrap mode to");
        // Converting to std::string compares the text; two const char* would compare addresses.
        if (key == std::string("wrapMode"))
            texture->setWrapMode(mode);
        else if (key == std::string("wrapModeU"))
            texture->setWrapModeU(mode);
        else
            texture->setWrapModeV(mode);
    }
    return material;
}

// Copies field by field, so a new setting must be added here or copies will fall back to its
// default.
std::unique_ptr<Material> Material::duplicate() const {
    auto copy = std::make_unique<Material>();
    copy->setName(name());
    copy->color_ = color_;
    copy->mainTexture_ = mainTexture_;
    copy->shading_ = shading_;
    copy->transparent_ = transparent_;
    return copy;
}

} // namespace platform
