#pragma once
// Leaves a trail behind its object while it moves: a point is laid wherever the object has gone
// minVertexDistance since the last one, and each point stays for "time" seconds of scaled time.
// The trail narrows from its width at the object to nothing at its oldest point and fades
// from its colour to transparent. Activating the object starts a fresh trail.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform {

struct TrailPoint {
    Vec3 position{0.0f};
    /// Scaled seconds since the point was laid.
    float age = 0.0f;
};

class TrailRenderer : public Component {
public:
    DECLARE_COMPONENT()

    float time() const { return time_; }
    /// Oldest first; the last point follows the object.
    const std::vector<TrailPoint>& points() const { return points_; }

    void update() override;
    void onEnable() override { points_.clear(); }

    /// In units, at the object's end.
    float width = 0.2f;
    float minVertexDistance = 0.1f;
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    float time_ = 5.0f;
    std::vector<TrailPoint> points_;
};

} // namespace platform
