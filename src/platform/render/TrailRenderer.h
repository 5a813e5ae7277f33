#pragma once
// Marks an object as leaving a trail behind it while it moves: "time" is how long, in seconds,
// a point of the trail stays visible.

#include "platform/core/Component.h"

namespace platform {

class TrailRenderer : public Component {
public:
    DECLARE_COMPONENT()

    float time() const { return time_; }

private:
    float time_ = 5.0f;
};

} // namespace platform
