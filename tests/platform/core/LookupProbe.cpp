// Includes nothing but the probe's header (and so Component.h): no GameObject, no kinds. The
// probe's kind is defined beside the tests that use it.
#include "platform/core/LookupProbe.h"

namespace platform {

LookupProbe* LookupProbe::onObjectOf(const Component& from) {
    return from.getComponent<LookupProbe>();
}

LookupProbe* LookupProbe::inChildrenOf(const Component& from, bool includeInactive) {
    return from.getComponentInChildren<LookupProbe>(includeInactive);
}

LookupProbe* LookupProbe::inParentsOf(const Component& from) {
    return from.getComponentInParent<LookupProbe>();
}

} // namespace platform
