/*
 * Registers the text, its colour, size and alignment as plain members, with no setter to check or
 * adjust them.
 */
#include "platform/ui/Text.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& Text::staticKind() {
    // Built on the first call and shared by later ones.
    static const ComponentKind kind = ComponentKind::define<Text>("Text")
                                          .field("text", &Text::text)
                                          .field("color", &Text::color)
                                          .field("fontSize", &Text::fontSize)
                                          .field("alignment", &Text::alignment);
    return kind;
}

} // namespace platform
