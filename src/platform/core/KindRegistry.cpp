/*
 * Maps names to component kinds that it points to but does not own, so a kind must outlive its
 * registration.
 */
#include "platform/core/KindRegistry.h"

#include "platform/core/ComponentKind.h"

#include <cassert>

namespace platform {

void KindRegistry::add(const ComponentKind& kind) {
    // emplace keeps the existing entry when the name is taken.
    auto [it, inserted] = kinds_.emplace(kind.name(), &kind);
    assert((inserted || it->second == &kind) && "two component kinds share a name");
    (void)it;
    (void)inserted;
}

const ComponentKind* KindRegistry::find(std::string_view name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second;
}

} // namespace platform
