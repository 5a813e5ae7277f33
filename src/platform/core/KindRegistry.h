#pragma once
// The component kinds that scene files may name, by their names.

#include <map>
#include <string>
#include <string_view>

namespace platform {

class ComponentKind;

class KindRegistry {
public:
    /// Registers `kind` under its name; registering the same kind again is harmless.
    void add(const ComponentKind& kind);
    const ComponentKind* find(std::string_view name) const;

private:
    std::map<std::string, const ComponentKind*, std::less<>> kinds_;
};

} // namespace platform
