/*
 * Registers the outline's colour and offset as plain members, with no setter to check or adjust
 * what is written to them.
 */
#include "platform/ui/Outline.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& Outline::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Outline>("Outline")
                                          .field("effectColor", &Outline::effectColor)
                                          .field("effectDistance", &Outline::effectDistance);
    return kind;
}

} // namespace platform
