#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle. The
// anchors (minimum and maximum corner, as fractions of the parent's rectangle) give the region
// it is attached to; the size adds to the anchors' spread (sizeDelta); the pivot (a fraction of
// its own rectangle) is the point its position refers to and that it rotates and scales about.
// The anchored position is the pivot's offset from the anchors' reference point. The local
// position stays the truth (moves and tweens set it); layout keeps elements at their anchored
// positions when rectangles, anchors or pivots change.

#include "platform/core/Transform.h"
#include "platform/ui/Rect.h"

namespace platform {

class RectTransform : public Transform {
public:
    DECLARE_COMPONENT()

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    /// Changing anchors, pivot or size keeps this element's anchored position and lays out
    /// everything below it again.
    void setAnchorMin(Vec2 anchor);
    void setAnchorMax(Vec2 anchor);
    void setPivot(Vec2 pivot);
    void setSizeDelta(Vec2 size);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    /// The rectangle in this element's own space, measured from its pivot: at pivot (0.5, 0.5)
    /// and size (100, 50) it is x = -50, y = -25, width 100, height 50.
    Rect rect() const;

    /// Lays out this element and everything below it against their parents' current
    /// rectangles now, each keeping its anchored position (after a parent changed its size
    /// behind the setters' back, a re-parenting, or a change of screen size).
    void rebuildLayout();

private:
    Rect parentRect() const;
    /// The point of the parent's space that the anchored position is measured from.
    Vec2 anchorReference() const;
    void place(Vec2 anchoredPosition);
    template <class Change>
    void keepingLayout(Change change);

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    // The reference point the local position was last placed against.
    Vec2 placedReference_{0.0f};
    bool placed_ = false;
};

} // namespace platform
