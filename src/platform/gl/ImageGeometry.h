#pragma once
// The triangles that an Image covers: its rectangle cut to its fill amount by its fill method.
// Horizontal and vertical fills keep the part from the origin's side; a radial fill keeps the
// sector swept from the origin's direction round the centre (measured on the rectangle as if it
// were square, so a quarter fill is a quarter of the rectangle).

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace platform {

class ImageGeometry {
public:
    struct Fill {
        FillMethod method = FillMethod::Horizontal;
        int origin = 0;
        /// In [0, 1].
        float amount = 1.0f;
        bool clockwise = true;
    };
    struct Corner {
        Vec2 position{0.0f};
        Vec2 uv{0.0f};
    };

    /// Appends three corners per triangle. `uvs` holds the texture coordinates of the
    /// rectangle's lower left (xy) and upper right (zw) corners.
    static void build(const Fill& fill, const Rect& rect, Vec4 uvs, std::vector<Corner>& out);

private:
    static void addRadial(const Fill& fill, const Rect& rect, Vec4 uvs, std::vector<Corner>& out);
};

} // namespace platform
