#pragma once
// Per-renderer overrides of material properties (colours, vectors, floats by property name), so
// that objects sharing one material can still differ. A value type; renderers keep one per
// material slot.

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MaterialPropertyBlock {
public:
    /// Setting a name again replaces its value, whatever kind it had.
    void setColor(std::string_view name, Rgba color);
    void setVector(std::string_view name, Vec4 vector);
    void setFloat(std::string_view name, float value);

    /// The value under `name` when it was set as that kind, else nullopt.
    std::optional<Rgba> getColor(std::string_view name) const;
    std::optional<Vec4> getVector(std::string_view name) const;
    std::optional<float> getFloat(std::string_view name) const;

    bool isEmpty() const { return entries_.empty(); }
    /// Removes every override; keeps the storage.
    void clear() { entries_.clear(); }

    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

private:
    enum class Kind { Color, Vector, Float };
    struct Entry {
        std::string name;
        Kind kind;
        Vec4 value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    void set(std::string_view name, Kind kind, Vec4 value);
    std::optional<Vec4> get(std::string_view name, Kind kind) const;

    // Few properties per block: a list beats a map and allocates nothing once grown.
    std::vector<Entry> entries_;
};

} // namespace platform
