/*
 * Lays out a UI element against its parent's rectangle, deriving the anchored position from the
 * local position and the reference point of the last placement. Setters of anchors, pivot and size
 * go through keepingLayout, which saves that offset, applies the change, places the element again
 * and then recurses into child RectTransforms. Rectangles are computed on demand up the parent
 * chain, so a parent must change before its children are placed.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& RectTransform::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<RectTransform>("RectTransform")
            .base(Transform::staticKind())
            .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
            .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
            .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
            .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
            .property("anchoredPosition", &RectTransform::anchoredPosition,
                      &RectTransform::setAnchoredPosition);
    return kind;
}

template <class Change>
void RectTransform::keepingLayout(Change change) {
    // Read before the change, because an element not placed yet measures from its current anchors,
    // which the change may move.
    Vec2 anchored = anchoredPosition();
    change();
    place(anchored);
    for (Transform* child : children()) {
        if (auto* rect = child->as<RectTransform>())
            rect->rebuildLayout();
    }
}

void RectTransform::setAnchorMin(Vec2 anchor) {
    keepingLayout([&] { anchorMin_ = anchor; });
}
void RectTransform::setAnchorMax(Vec2 anchor) {
    keepingLayout([&] { anchorMax_ = anchor; });
}
void RectTransform::setPivot(Vec2 pivot) {
    keepingLayout([&] { pivot_ = pivot; });
}
void RectTransform::setSizeDelta(Vec2 size) {
    keepingLayout([&] { sizeDelta_ = size; });
}

// An element not placed yet (made in code, or its anchored position not authored) counts as laid
// out where it stands.
Vec2 RectTransform::anchoredPosition() const {
    // With anchors at 1 and a centred parent growing from 100 to 200 wide, the reference goes from
    // 50 to 100; local x 40 still reads as -10 here, so placing again moves it to 90.
    return Vec2(localPosition()) - (placed_ ? placedReference_ : anchorReference());
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    place(position);
}

void RectTransform::rebuildLayout() {
    keepingLayout([] {});
}

Rect RectTransform::rect() const {
    Vec2 size = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::parentRect() const {
    const RectTransform* parentRect = parent() ? parent()->as<RectTransform>() : nullptr;
    // Under a parent that is no RectTransform, or none, the empty rectangle puts the reference at
    // the origin and leaves sizeDelta as the whole size.
    return parentRect ? parentRect->rect() : Rect{};
}

Vec2 RectTransform::anchorReference() const {
    Rect parent = parentRect();
    return parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::place(Vec2 anchoredPosition) {
    placedReference_ = anchorReference();
    placed_ = true;
    Vec2 position = placedReference_ + anchoredPosition;
    setLocalPosition({position.x, position.y, localPosition().z});
}

} // namespace platform
