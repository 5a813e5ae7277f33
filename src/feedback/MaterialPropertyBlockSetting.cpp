/*
 * Turns text descriptors such as "_Color:Color.0" (name, kind, material slot) into parallel lists
 * and writes the matching authored values to the renderer's property blocks. On awake,
 * InitializeVars finds the renderer and fills the lists, then SetProperties applies them. Both it
 * and the SetProperty overloads go through modify, where one index selects the name and the slot.
 * propertyBlock is scratch space reused by each change.
 */
#include "feedback/MaterialPropertyBlockSetting.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace game {

using namespace platform;

namespace {

// A 32-bit decimal integer with optional surrounding white space and a leading sign, as the
// descriptors' slots are written; nullopt for anything else.
std::optional<int32_t> parseInt32(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+')
        text.remove_prefix(1);
    // A second sign is refused here because from_chars itself accepts a minus: "+-5" would
    // otherwise read as -5.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    // 64 bits let "-2147483648" through, whose magnitude does not fit in int32_t. The range is
    // checked once the sign is applied.
    int64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Text left over after the digits, as in "1a", is refused too, as is a number too large for 64
    // bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

const ComponentKind& MaterialPropertyBlockSetting::staticKind() {
    using M = MaterialPropertyBlockSetting;
    static const ComponentKind kind =
        ComponentKind::define<M>("MaterialPropertyBlockSetting")
            .field("properties", &M::properties)
            .field("propertyNames", &M::propertyNames)
            .field("propertyTypes", &M::propertyTypes)
            .field("propertyMaterialIndices", &M::propertyMaterialIndices)
            .field("propertyVectors", &M::propertyVectors)
            .field("propertyColors", &M::propertyColors)
            .field("propertyFloats", &M::propertyFloats);
    return kind;
}

void MaterialPropertyBlockSetting::awake() {
    // The order matters: SetProperties needs the lists and the renderer that InitializeVars
    // provides.
    InitializeVars();
    SetProperties();
}

// Rebuilds the lists derived from the descriptors, so it can run again without doubling them. The
// value lists are only resized: authored values keep their places, and extra ones at the end are
// cut off.
void MaterialPropertyBlockSetting::InitializeVars() {
    rendererComponent = getComponent<MeshRenderer>();
    propertyBlock.clear();
    propertyNames.clear();
    propertyTypes.clear();
    propertyMaterialIndices.clear();
    for (const std::string& descriptor : properties)
        parse(descriptor);
    // New elements are zero, colours included (alpha 0).
    size_t count = propertyMaterialIndices.size();
    propertyVectors.resize(count, Vec4(0.0f));
    propertyColors.resize(count, Rgba{0.0f, 0.0f, 0.0f, 0.0f});
    propertyFloats.resize(count, 0.0f);
}

// Splits one descriptor and appends what it finds. In "_Color:Color.0" the colon is at 6 and the
// length is 14, so the name is the first 6 characters, the kind is the 14 - 6 - 3 = 5 from
// position 7, and the slot is the 0 after the dot.
void MaterialPropertyBlockSetting::parse(const std::string& descriptor) {
    size_t colon = descriptor.find(':');
    if (colon != std::string::npos && colon > 0) {
        propertyNames.push_back(descriptor.substr(0, colon));
        // The kind runs from after the colon to before the final "." and digit.
        if (descriptor.size() > colon + 3)
            propertyTypes.push_back(descriptor.substr(colon + 1, descriptor.size() - colon - 3));
    }
    size_t dot = descriptor.find('.');
    if (dot == std::string::npos || dot == 0)
        return;
    std::optional<int32_t> slot = parseInt32(std::string_view(descriptor).substr(dot + 1));
    if (!slot)
        return;
    // A negative slot is logged but still stored, so that later entries keep their index; modify
    // then skips it.
    propertyMaterialIndices.push_back(*slot);
    if (*slot < 0)
        World::current().log().error(
            fmt::format("MaterialPropertyBlockSetting on \"{}\": property \"{}\": material slot "
                        "{} is below 0; nothing is set on it",
                        gameObject().name(), descriptor, *slot));
}

void MaterialPropertyBlockSetting::SetProperties() {
    size_t count = std::min(propertyMaterialIndices.size(), propertyVectors.size());
    for (size_t i = 0; i < count; ++i) {
        if (i >= propertyNames.size())
            return; // descriptors without a name put the lists out of step
        // An entry without a kind gets an empty one, which matches none of the cases below, so no
        // value is set for it.
        std::string_view type = i < propertyTypes.size() ? propertyTypes[i] : std::string_view();
        modify(static_cast<int>(i), [&](MaterialPropertyBlock& block, const std::string& name) {
            if (type == "Vector")
                block.setVector(name, propertyVectors[i]);
            if (type == "Color")
                block.setColor(name, propertyColors[i]);
            if (type == "Float")
                block.setFloat(name, propertyFloats[i]);
        });
    }
}

// Applies `change` to the block of the slot that entry i names. The index must lie within both the
// slot and the name lists, which only the assert checks. Without a renderer, or with a negative
// slot, nothing happens.
template <class Change>
void MaterialPropertyBlockSetting::modify(int i, Change change) {
    auto position = static_cast<size_t>(i);
    assert(i >= 0 && position < propertyMaterialIndices.size() && position < propertyNames.size());
    MeshRenderer* renderer = rendererComponent.get();
    int slot = propertyMaterialIndices[position];
    if (!renderer || slot < 0)
        return;
    // The slot's block is fetched before the change and handed back after it, so several entries
    // can share a slot without dropping each other's values.
    renderer->getPropertyBlock(propertyBlock, slot);
    change(propertyBlock, propertyNames[position]);
    renderer->setPropertyBlock(propertyBlock, slot);
}

// Widened with zeros: (3, 4) is set as (3, 4, 0, 0).
void MaterialPropertyBlockSetting::SetProperty(Vec2 v, int i) {
    SetProperty(Vec4(v, 0.0f, 0.0f), i);
}

void MaterialPropertyBlockSetting::SetProperty(Vec3 v, int i) {
    SetProperty(Vec4(v, 0.0f), i);
}

// Writes to the renderer only: propertyVectors keeps its value, so a later SetProperties puts the
// stored one back. The kind in the descriptor is not consulted, here or in the float and colour
// overloads.
void MaterialPropertyBlockSetting::SetProperty(Vec4 v, int i) {
    modify(i, [&](MaterialPropertyBlock& block, const std::string& name) {
        block.setVector(name, v);
    });
}

void MaterialPropertyBlockSetting::SetProperty(float v, int i) {
    modify(i,
           [&](MaterialPropertyBlock& block, const std::string& name) { block.setFloat(name, v); });
}

void MaterialPropertyBlockSetting::SetProperty(Rgba v, int i) {
    modify(i,
           [&](MaterialPropertyBlock& block, const std::string& name) { block.setColor(name, v); });
}

} // namespace game
