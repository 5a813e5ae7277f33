/*
 * Flattens a tree of canvases into one shared vertex list and two draw lists, one for world-space
 * canvases and one for the rest. Control runs from build through the recursive visit to addImage
 * or addText, which fill corners_; addCorners then transforms those into vertices and passes the
 * new range to push. The helpers read the current canvas and element from members, so world_ must
 * be set per canvas and elementWorld_ per element before they run. Texts become rectangles that
 * carry the pixel size their picture needs.
 */
#include "platform/gl/UiBuilder.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pictures are drawn again when their size changes; steps of an eighth keep a scale tween from
// redrawing every frame.
constexpr float pixelStep = 8.0f;
// Limits each side of a text's picture in pixels; a larger element still gets its full rectangle,
// with fewer pixels per unit.
constexpr int maxPicture = 4096;

Vec4 spriteUvs(const Sprite* sprite) {
    const Texture* texture = sprite ? sprite->texture() : nullptr;
    // Without a usable texture the full 0 to 1 range is returned, which also keeps the divisions
    // below away from zero.
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    Vec4 r = sprite->rect();
    Vec2 size(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // The rect holds x, y, width and height in texels: {64, 0, 32, 32} in a 128 by 128 texture
    // gives {0.5, 0, 0.75, 0.25}.
    return {r.x / size.x, r.y / size.y, (r.x + r.z) / size.x, (r.y + r.w) / size.y};
}

Rgba times(Rgba color, float alpha) {
    color.a *= alpha;
    return color;
}

} // namespace

void UiBuilder::build(const std::vector<const Canvas*>& canvases, const Mat4* viewProjection,
                      Vec2 screen, Vec2 framebuffer) {
    // Only the pointer is kept, so the matrix must outlive the visits made by this call.
    viewProjection_ = viewProjection;
    screen_ = screen;
    framebuffer_ = framebuffer;
    vertices_.clear();
    worldDraws_.clear();
    screenDraws_.clear();
    ordered_.assign(canvases.begin(), canvases.end());
    // Insertion sort: stable without the scratch buffer std::stable_sort allocates.
    for (size_t i = 1; i < ordered_.size(); ++i) {
        // The strict comparison stops at equal orders, so canvases with the same sorting order
        // keep the order they were given in.
        for (size_t j = i; j > 0 && ordered_[j - 1]->sortingOrder > ordered_[j]->sortingOrder; --j)
            std::swap(ordered_[j - 1], ordered_[j]);
    }
    for (const Canvas* canvas : ordered_) {
        world_ = canvas->renderMode == CanvasMode::WorldSpace;
        if (world_ && !viewProjection_)
            continue;
        // The walk starts from the parent's matrix because visit multiplies in the canvas's own
        // local matrix; starting from the canvas's world matrix would apply it twice.
        const Transform* parent = canvas->transform().parent();
        visit(canvas->gameObject(), parent ? parent->localToWorld() : Mat4(1.0f));
    }
}

void UiBuilder::visit(const GameObject& object, const Mat4& parentWorld) {
    // Children are reached only through this call, so an inactive object hides its whole subtree.
    if (!object.activeSelf())
        return;
    Mat4 world = parentWorld * object.transform().localMatrix();
    // An object without a RectTransform draws nothing itself but still passes its matrix on to its
    // children.
    if (const auto* rect = object.transform().as<RectTransform>()) {
        elementWorld_ = world;
        const Outline* outline = object.getComponent<Outline>();
        if (outline && !outline->enabled())
            outline = nullptr;
        for (const auto& component : object.components()) {
            if (!component->enabled())
                continue;
            if (const auto* image = component->as<Image>())
                addImage(*image, *rect, outline);
            else if (const auto* text = component->as<Text>())
                addText(*text, *rect, outline);
        }
    }
    // The recursion overwrites elementWorld_, so it has to come after this object's own components
    // are added.
    for (const Transform* child : object.transform().children())
        visit(child->gameObject(), world);
}

void UiBuilder::addImage(const Image& image, const RectTransform& rect, const Outline* outline) {
    corners_.clear();
    ImageGeometry::Fill fill{image.fillMethod, image.fillOrigin, image.fillAmount(),
                             image.fillClockwise};
    ImageGeometry::build(fill, rect.rect(), spriteUvs(image.sprite.get()), corners_);
    // A fill that leaves no corners adds no draw, not even for the outline.
    if (corners_.empty())
        return;
    const Sprite* sprite = image.sprite.get();
    UiDraw draw;
    draw.texture = sprite ? sprite->texture() : nullptr;
    if (outline) {
        draw.shapeOnly = true;
        // The outline fades with the image: alphas of 0.5 and 0.5 give 0.25.
        Rgba color = times(outline->effectColor, image.color.a);
        Vec2 d = outline->effectDistance;
        // These are the four diagonals: (1, -1) yields (1, -1), (1, 1), (-1, -1) and (-1, 1). For
        // an image, push folds the four copies into one draw.
        for (Vec2 offset : {d, Vec2(d.x, -d.y), Vec2(-d.x, d.y), -d})
            addCorners(draw, offset, color);
        draw.shapeOnly = false;
    }
    addCorners(draw, Vec2(0.0f), image.color);
}

void UiBuilder::addText(const Text& text, const RectTransform& rect, const Outline* outline) {
    Rect area = rect.rect();
    // Rounds to the nearest eighth, so 1.3 becomes 10 / 8 = 1.25; the lower bound keeps a tiny
    // element from getting scale 0.
    float scale =
        std::max(1.0f / pixelStep, std::round(pixelsPerUnit(rect) * pixelStep) / pixelStep);
    UiDraw draw;
    draw.text = &text;
    draw.textWidth = std::clamp(static_cast<int>(std::ceil(area.width * scale)), 0, maxPicture);
    draw.textHeight = std::clamp(static_cast<int>(std::ceil(area.height * scale)), 0, maxPicture);
    draw.textLineHeight = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    if (text.text.empty() || draw.textWidth == 0 || draw.textHeight == 0)
        return;
    // The picture's first row is the text's top.
    corners_.clear();
    ImageGeometry::build({}, area, {0.0f, 1.0f, 1.0f, 0.0f}, corners_);
    if (outline) {
        draw.shapeOnly = true;
        Rgba color = times(outline->effectColor, text.color.a);
        Vec2 d = outline->effectDistance;
        for (Vec2 offset : {d, Vec2(d.x, -d.y), Vec2(-d.x, d.y), -d})
            addCorners(draw, offset, color);
        draw.shapeOnly = false;
    }
    // The vertices are white and do not carry the text's colour; only the outline copies above
    // take its alpha.
    addCorners(draw, Vec2(0.0f), {1.0f, 1.0f, 1.0f, 1.0f});
}

float UiBuilder::pixelsPerUnit(const RectTransform& rect) const {
    float width = rect.rect().width;
    if (width <= 0.0f)
        return 1.0f;
    Vec4 left = elementWorld_ * Vec4(rect.rect().x, 0.0f, 0.0f, 1.0f);
    Vec4 right = elementWorld_ * Vec4(rect.rect().x + width, 0.0f, 0.0f, 1.0f);
    // Screen canvases are laid out in screen pixels, so the length is rescaled to the framebuffer:
    // 100 units covering 200 screen pixels, with a framebuffer half as wide as the screen, give
    // 200 * 0.5 / 100 = 1.
    if (!world_)
        return glm::length(Vec2(right - left)) * framebuffer_.x / screen_.x / width;
    Vec4 a = *viewProjection_ * left;
    Vec4 b = *viewProjection_ * right;
    // With an end at or behind the camera plane the perspective division means nothing, so a
    // neutral scale is used.
    if (a.w <= 0.0f || b.w <= 0.0f)
        return 1.0f;
    // Normalized device coordinates span 2 units across the framebuffer, hence the half.
    Vec2 pixels = (Vec2(b) / b.w - Vec2(a) / a.w) * 0.5f * framebuffer_;
    return glm::length(pixels) / width;
}

// The corners last built, shifted by `offset` in the element's units, as one draw.
void UiBuilder::addCorners(const UiDraw& draw, Vec2 offset, Rgba color) {
    UiDraw placed = draw;
    // The start must be read before the loop appends this draw's vertices.
    placed.first = static_cast<uint32_t>(vertices_.size());
    placed.count = static_cast<uint32_t>(corners_.size());
    for (const ImageGeometry::Corner& corner : corners_) {
        Vec3 position(elementWorld_ * Vec4(corner.position + offset, 0.0f, 1.0f));
        vertices_.push_back({position, corner.uv, color});
    }
    push(placed);
}

void UiBuilder::push(const UiDraw& draw) {
    std::vector<UiDraw>& draws = world_ ? worldDraws_ : screenDraws_;
    if (!draws.empty()) {
        UiDraw& last = draws.back();
        // World and screen draws share vertices_, so equal state is not enough: the ranges must
        // also touch, or the merged draw would cover vertices of the other list. Texts are not
        // merged, since each has its own picture.
        bool same = !last.text && !draw.text && last.texture == draw.texture &&
                    last.shapeOnly == draw.shapeOnly && last.first + last.count == draw.first;
        if (same) {
            last.count += draw.count;
            return;
        }
    }
    draws.push_back(draw);
}

} // namespace platform
