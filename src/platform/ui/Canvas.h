#pragma once
// The root of a UI tree. A screen-space canvas covers the screen: its rectangle is the screen
// scaled to the reference resolution by matching its width, its height or a blend of the two
// (so a layout made for 1080 × 1920 fits a wider or a taller window without being cropped), and
// its world space is screen pixels, with the origin at the bottom left. A
// world-space canvas is an ordinary object of the scene, placed and sized as authored.
// Canvases with a higher sorting order lie above others.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string_view>
#include <utility>

namespace platform {

enum class CanvasMode { ScreenSpace, WorldSpace };

/// The names of the modes in scene files.
constexpr std::array<std::pair<CanvasMode, std::string_view>, 2> enumNames(CanvasMode) {
    return {{{CanvasMode::ScreenSpace, "screenSpace"}, {CanvasMode::WorldSpace, "worldSpace"}}};
}

class Canvas : public Component {
public:
    DECLARE_COMPONENT()

    void awake() override { fitToScreen(); }
    void update() override { fitToScreen(); }

    /// Screen pixels per canvas unit of a screen-space canvas; 1 when no reference is set.
    float scaleFactor() const;

    CanvasMode renderMode = CanvasMode::ScreenSpace;
    /// The screen size the layout was made for; (0, 0) keeps one canvas unit per pixel.
    Vec2 referenceResolution{0.0f};
    /// 0 scales by the width, 1 by the height, values between blend the two (geometrically).
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

private:
    /// Sizes a screen-space root canvas to the screen when the screen's size or the reference
    /// resolution changed.
    void fitToScreen();

    Vec2 fittedScreen_{-1.0f};
    float fittedScale_ = 0.0f;
};

} // namespace platform
