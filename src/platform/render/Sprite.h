#pragma once
// A picture for the UI: a texture and the rectangle of it (in pixels) that the sprite shows.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace platform {

class Sprite : public Object {
public:
    Sprite() = default;
    /// The whole texture.
    explicit Sprite(Texture& texture)
        : texture_(&texture), rect_(0.0f, 0.0f, static_cast<float>(texture.width()),
                                    static_cast<float>(texture.height())) {}

    Texture* texture() const { return texture_.get(); }
    /// x, y, width, height in pixels.
    Vec4 rect() const { return rect_; }

private:
    Ref<Texture> texture_;
    Vec4 rect_{0.0f};
};

} // namespace platform
