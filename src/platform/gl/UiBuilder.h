#pragma once
// Builds the UI's triangles for one frame, on the processor alone: every active Image (its
// sprite, colour and fill) and Text (a rectangle for its picture) of the root canvases, in
// hierarchy order, each after the four shifted copies of its Outline. World-space canvases come
// in the scene's space, screen-space canvases in screen pixels ordered by sorting order.
// Neighbouring draws of the same picture are merged. A warm frame allocates nothing.

#include "platform/core/Math.h"
#include "platform/gl/FrameBuilder.h"
#include "platform/gl/ImageGeometry.h"

#include <vector>

namespace platform {

class Canvas;
class GameObject;
class Image;
class Outline;
class RectTransform;
class Text;
class Texture;

/// Vertices [first, first + count) of the UI's vertices, in one picture.
struct UiDraw {
    /// The sprite's texture (nullptr: plain white), unless `text` is set.
    const Texture* texture = nullptr;
    /// A text's picture, drawn at this size in pixels.
    const Text* text = nullptr;
    int textWidth = 0;
    int textHeight = 0;
    int textLineHeight = 0;
    /// The picture gives only the shape (outlines).
    bool shapeOnly = false;
    uint32_t first = 0;
    uint32_t count = 0;
};

class UiBuilder {
public:
    /// `viewProjection` is the scene camera's (world-space canvases are left out without one);
    /// `screen` the input's screen size and `framebuffer` the size drawn, in pixels.
    void build(const std::vector<const Canvas*>& canvases, const Mat4* viewProjection, Vec2 screen,
               Vec2 framebuffer);

    const std::vector<SpriteVertex>& vertices() const { return vertices_; }
    const std::vector<UiDraw>& worldDraws() const { return worldDraws_; }
    const std::vector<UiDraw>& screenDraws() const { return screenDraws_; }

private:
    void visit(const GameObject& object, const Mat4& parentWorld);
    void addImage(const Image& image, const RectTransform& rect, const Outline* outline);
    void addText(const Text& text, const RectTransform& rect, const Outline* outline);
    /// Framebuffer pixels per canvas unit along the element's x axis.
    float pixelsPerUnit(const RectTransform& rect) const;
    void addCorners(const UiDraw& draw, Vec2 offset, Rgba color);
    void push(const UiDraw& draw);

    const Mat4* viewProjection_ = nullptr;
    Vec2 screen_{0.0f};
    Vec2 framebuffer_{0.0f};
    bool world_ = false;
    Mat4 elementWorld_{1.0f};
    std::vector<ImageGeometry::Corner> corners_;
    std::vector<const Canvas*> ordered_;
    std::vector<SpriteVertex> vertices_;
    std::vector<UiDraw> worldDraws_;
    std::vector<UiDraw> screenDraws_;
};

} // namespace platform
