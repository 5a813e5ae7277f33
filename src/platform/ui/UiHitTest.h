#pragma once
// Which UI element lies under a point of the screen: the topmost raycast target (an enabled
// Image with raycastTarget set, or an enabled Button) of the active screen-space canvases.
// Canvases of a higher sorting order lie above lower ones; within a canvas, elements later in
// the hierarchy (drawn later) lie above earlier ones. An element is hit where the line through
// the screen point along the view meets its rectangle, so rotated and scaled elements are hit
// where they are drawn.

#include "platform/core/Math.h"

namespace platform {

class Component;

class UiHitTest {
public:
    /// The topmost target under `screenPoint` (pixels from the bottom left), or nullptr.
    static Component* topmost(Vec2 screenPoint);
    static bool isOverUi(Vec2 screenPoint) { return topmost(screenPoint) != nullptr; }
    /// Whether the primary pointer is over a UI element.
    static bool isPointerOverUi();
};

} // namespace platform
