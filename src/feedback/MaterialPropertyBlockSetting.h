#pragma once
// Per-renderer overrides of material properties, so that objects sharing one material can show
// their own colours without copying it. An authored list of descriptors such as "_Color:Color.0"
// (property name, kind "Vector", "Color" or "Float", material slot) is parsed on creation and
// its authored values applied; code then sets one property at a time by its position in the
// list. Each change reads the slot's property block first, so other overrides on it survive.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class MaterialPropertyBlockSetting : public platform::Component {
public:
    DECLARE_COMPONENT()

    void awake() override;

    /// Finds the renderer and rebuilds the parsed lists from `properties`; the value arrays
    /// are resized to the number of parsed slots.
    void InitializeVars();
    /// Applies every authored value.
    void SetProperties();
    /// Sets the property at position `i` of the parsed lists on the renderer at once, whatever
    /// kind `i` was authored as; the value arrays are left alone. A Vec2 or Vec3 is stored as
    /// a vector padded with zeros.
    void SetProperty(platform::Vec2 v, int i);
    void SetProperty(platform::Vec3 v, int i);
    void SetProperty(platform::Vec4 v, int i);
    void SetProperty(float v, int i);
    void SetProperty(platform::Rgba v, int i);

    /// Descriptors: name, ":", kind, ".", slot digit.
    std::vector<std::string> properties;
    std::vector<std::string> propertyNames;
    std::vector<std::string> propertyTypes;
    std::vector<int32_t> propertyMaterialIndices;
    std::vector<platform::Vec4> propertyVectors;
    std::vector<platform::Rgba> propertyColors;
    std::vector<float> propertyFloats;

private:
    void parse(const std::string& descriptor);
    /// Reads the block of position `i`'s slot, lets `change(block, name)` set the property,
    /// stores the block back.
    template <class Change>
    void modify(int i, Change change);

    platform::Ref<platform::MeshRenderer> rendererComponent;
    platform::MaterialPropertyBlock propertyBlock;
};

} // namespace game
