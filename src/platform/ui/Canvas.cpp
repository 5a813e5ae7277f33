/*
 * Keeps a root screen-space canvas fitted to the window and registers its authored fields. Awake
 * and each update run the same fit, which compares screen size and scale with the last ones used
 * and stops when both match. Otherwise it writes through the RectTransform's setters, which also
 * lay out the children again.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace platform {

const ComponentKind& Canvas::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Canvas>("Canvas")
            .field("renderMode", &Canvas::renderMode)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortingOrder", &Canvas::sortingOrder)
            .onePerObject();
    return kind;
}

float Canvas::scaleFactor() const {
    if (renderMode != CanvasMode::ScreenSpace || referenceResolution.x <= 0.0f)
        return 1.0f;
    Vec2 screen = Input::current().screenSize();
    float byWidth = screen.x / referenceResolution.x;
    if (referenceResolution.y <= 0.0f || screen.y <= 0.0f)
        return byWidth;
    float byHeight = screen.y / referenceResolution.y;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes the mix geometric: ratios 2 and 0.5 at match 0.5 give 1, where a
    // plain average would give 1.25.
    return std::exp2(glm::mix(std::log2(byWidth), std::log2(byHeight), match));
}

void Canvas::fitToScreen() {
    if (renderMode != CanvasMode::ScreenSpace || transform().parent())
        return;
    Vec2 screen = Input::current().screenSize();
    float scale = scaleFactor();
    if (screen == fittedScreen_ && scale == fittedScale_)
        return;
    // Stored before the RectTransform check, so a canvas without one logs its error once per
    // change, not every frame.
    fittedScreen_ = screen;
    fittedScale_ = scale;
    auto* rect = transform().as<RectTransform>();
    if (!rect) {
        World::current().log().error(fmt::format(
            "Canvas on \"{}\": a screen-space canvas needs a RectTransform", gameObject().name()));
        return;
    }
    rect->setLocalScale({scale, scale, 1.0f});
    rect->setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect->setAnchorMin({0.0f, 0.0f});
    rect->setAnchorMax({0.0f, 0.0f});
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition(screen * 0.5f);
    // The local scale multiplies this back to pixels: 2160 pixels at scale 2 make 1080 units.
    rect->setSizeDelta(screen / scale);
}

} // namespace platform
