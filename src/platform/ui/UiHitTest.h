#pragma once
// Which UI element lies under a point of the screen: the topmost raycast target (an enabled
// Image with raycastTarget set, or an enabled Button) of the active canvases. Screen-space
// canvases lie above world-space ones; canvases of a higher sorting order lie above lower ones;
// within a canvas, elements later in the hierarchy (drawn later) lie above earlier ones, and of
// world-space elements the nearest to the camera wins. A screen-space element is hit where the
// line through the screen point along the view meets its rectangle, so rotated and scaled
// elements are hit where they are drawn; a world-space element where the main camera's ray
// through the point meets it.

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
