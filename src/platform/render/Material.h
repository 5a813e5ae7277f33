#pragma once
// Surface settings of a renderer: the main colour, the main texture, whether the surface is lit
// (one directional light and ambient) or shows its colour unlit, and whether it is transparent
// (blended over what lies behind it, drawn after the opaque surfaces, back to front).

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <memory>

namespace platform {

class Assets;

enum class Shading { Lit, Unlit };

class Material : public Object {
public:
    /// Reads a material file: {"color": [r, g, b, a], "mainTexture": "path/to.png",
    /// "wrapMode": "repeat", "shader": "lit", "transparent": false} with "wrapModeU" /
    /// "wrapModeV" for one axis; every key is optional. Shaders are "lit" and "unlit".
    /// Wrap modes are "repeat", "clamp", "mirror" or "mirrorOnce" and belong to the texture, so
    /// materials sharing a texture share them. Throws SceneError naming the file and the key.
    static std::unique_ptr<Material> read(const std::filesystem::path& file, Assets& assets);
    /// A copy with the same settings (the texture is shared, not copied).
    std::unique_ptr<Material> duplicate() const;

    Rgba color() const { return color_; }
    void setColor(Rgba color) { color_ = color; }
    Texture* mainTexture() const { return mainTexture_.get(); }
    void setMainTexture(Texture* texture) {
        mainTexture_ = texture;
        markChanged();
    }
    Shading shading() const { return shading_; }
    void setShading(Shading shading) { shading_ = shading; }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }

private:
    Rgba color_{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Texture> mainTexture_;
    Shading shading_ = Shading::Lit;
    bool transparent_ = false;
};

} // namespace platform
