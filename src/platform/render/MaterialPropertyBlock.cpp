/*
 * Stores named overrides in one list, each as a Vec4 tagged with the kind it was set as. The typed
 * setters pack their value into that vector, and the getters unpack it only when the kind matches.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <algorithm>

namespace platform {

void MaterialPropertyBlock::setColor(std::string_view name, Rgba color) {
    set(name, Kind::Color, {color.r, color.g, color.b, color.a});
}
void MaterialPropertyBlock::setVector(std::string_view name, Vec4 vector) {
    set(name, Kind::Vector, vector);
}
// The unused components are zeroed, so equal floats also compare equal as whole entries.
void MaterialPropertyBlock::setFloat(std::string_view name, float value) {
    set(name, Kind::Float, {value, 0.0f, 0.0f, 0.0f});
}

std::optional<Rgba> MaterialPropertyBlock::getColor(std::string_view name) const {
    std::optional<Vec4> value = get(name, Kind::Color);
    if (!value)
        return std::nullopt;
    return Rgba{value->x, value->y, value->z, value->w};
}
std::optional<Vec4> MaterialPropertyBlock::getVector(std::string_view name) const {
    return get(name, Kind::Vector);
}
std::optional<float> MaterialPropertyBlock::getFloat(std::string_view name) const {
    std::optional<Vec4> value = get(name, Kind::Float);
    if (!value)
        return std::nullopt;
    return value->x;
}

// Overwrites the kind as well as the value, which keeps one entry per name.
void MaterialPropertyBlock::set(std::string_view name, Kind kind, Vec4 value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [name](const Entry& entry) { return entry.name == name; });
    if (it == entries_.end()) {
        entries_.push_back({std::string(name), kind, value});
        return;
    }
    it->kind = kind;
    it->value = value;
}

std::optional<Vec4> MaterialPropertyBlock::get(std::string_view name, Kind kind) const {
    for (const Entry& entry : entries_) {
        // Names are unique, so the search ends at the first match even if its kind differs.
        if (entry.name == name)
            return entry.kind == kind ? std::optional<Vec4>(entry.value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace platform
