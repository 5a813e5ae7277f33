#pragma once
// A component for lookup tests whose searches are compiled in a file that includes only
// Component.h, so that the test binary links only if the lookup templates need nothing more.

#include "platform/core/Component.h"

namespace platform {

class LookupProbe : public Component {
public:
    DECLARE_COMPONENT()

    /// The first probe on the object of `from`.
    static LookupProbe* onObjectOf(const Component& from);
    /// The first probe on the object of `from` or below it.
    static LookupProbe* inChildrenOf(const Component& from, bool includeInactive);
    /// The first probe on the object of `from` or above it.
    static LookupProbe* inParentsOf(const Component& from);
};

} // namespace platform
