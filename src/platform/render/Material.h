#pragma once
// Surface settings of a renderer: the main colour and the main texture.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

#include <memory>

class Material : public Object {
public:
    /// A copy with the same settings (the texture is shared, not copied).
    std::unique_ptr<Material> duplicate() const;

    Rgba color() const { return color_; }
    void setColor(Rgba color) { color_ = color; }
    Texture* mainTexture() const { return mainTexture_.get(); }
    void setMainTexture(Texture* texture) { mainTexture_ = texture; }

private:
    Rgba color_{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Texture> mainTexture_;
};
