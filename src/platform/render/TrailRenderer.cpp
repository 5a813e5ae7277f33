#include "platform/render/TrailRenderer.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& TrailRenderer::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<TrailRenderer>("TrailRenderer").field("time", &TrailRenderer::time_);
    return kind;
}

} // namespace platform
