/*
 * Lists the light's colour, intensity and ambient colour as named fields of its component kind,
 * which is built once, on the first call.
 */
#include "platform/render/Light.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& Light::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Light>("Light")
                                          .field("color", &Light::color)
                                          .field("intensity", &Light::intensity)
                                          .field("ambientColor", &Light::ambientColor);
    return kind;
}

} // namespace platform
