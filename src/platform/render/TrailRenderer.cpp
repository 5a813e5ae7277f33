#include "platform/render/TrailRenderer.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <glm/geometric.hpp>

namespace platform {

const ComponentKind& TrailRenderer::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<TrailRenderer>("TrailRenderer")
            .field("time", &TrailRenderer::time_)
            .field("width", &TrailRenderer::width)
            .field("minVertexDistance", &TrailRenderer::minVertexDistance)
            .field("color", &TrailRenderer::color);
    return kind;
}

// The newest point (the head) rides with the object until the object has gone far enough from
// the point before it; then the head stays where the object is and a new head is laid there.
void TrailRenderer::update() {
    float dt = World::current().time().deltaTime();
    for (TrailPoint& point : points_)
        point.age += dt;
    std::erase_if(points_, [this](const TrailPoint& p) { return p.age > time_; });
    Vec3 here = transform().position();
    if (points_.size() < 2) {
        points_.assign(2, {here, 0.0f});
        return;
    }
    points_.back() = {here, 0.0f};
    if (glm::distance(points_[points_.size() - 2].position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
}

} // namespace platform
