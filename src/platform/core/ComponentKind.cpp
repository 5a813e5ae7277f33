/*
 * Builds a kind on top of its base and answers lookups by name and by ancestry.
 */
#include "platform/core/ComponentKind.h"

namespace platform {

// Copies what `base` holds now, so the base must be complete. Inherited fields go in front, so
// findField returns the base's one when names repeat. The order is not copied but read through
// `base_`.
ComponentKind& ComponentKind::base(const ComponentKind& base) {
    base_ = &base;
    fields_.insert(fields_.begin(), base.fields_.begin(), base.fields_.end());
    methods_.insert(methods_.begin(), base.methods_.begin(), base.methods_.end());
    required_.insert(required_.begin(), base.required_.begin(), base.required_.end());
    onePerObject_ = onePerObject_ || base.onePerObject_;
    return *this;
}

const ComponentKind::Field* ComponentKind::findField(std::string_view name) const {
    for (const Field& f : fields_) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

const ComponentMethod* ComponentKind::findMethod(std::string_view name) const {
    for (const ComponentMethod& m : methods_) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

// Compares addresses, so each kind must remain a single object.
bool ComponentKind::isA(const ComponentKind& other) const {
    for (const ComponentKind* k = this; k; k = k->base_) {
        if (k == &other)
            return true;
    }
    // Kinds without base() never reach Component through the chain, yet derive from it.
    return &other == &Component::staticKind();
}

} // namespace platform
