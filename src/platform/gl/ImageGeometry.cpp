#include "platform/gl/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// A point given as shares (0...1) of the rectangle.
ImageGeometry::Corner at(const Rect& rect, Vec4 uvs, Vec2 share) {
    return {rect.min() + rect.size() * share,
            glm::mix(Vec2(uvs.x, uvs.y), Vec2(uvs.z, uvs.w), share)};
}

void addQuad(const Rect& rect, Vec4 uvs, Vec2 low, Vec2 high,
             std::vector<ImageGeometry::Corner>& out) {
    const Vec2 shares[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int corner : {0, 1, 2, 0, 2, 3})
        out.push_back(at(rect, uvs, shares[corner]));
}

// Where the ray from the centre at `angle` leaves the square [-1, 1]², as a share of it.
Vec2 onEdge(float angle) {
    Vec2 direction(std::cos(angle), std::sin(angle));
    direction /= std::max(std::abs(direction.x), std::abs(direction.y));
    return direction * 0.5f + 0.5f;
}

} // namespace

void ImageGeometry::build(const Fill& fill, const Rect& rect, Vec4 uvs, std::vector<Corner>& out) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    switch (fill.method) {
    case FillMethod::Horizontal:
        if (fill.origin == 1)
            addQuad(rect, uvs, {1.0f - amount, 0.0f}, {1.0f, 1.0f}, out);
        else
            addQuad(rect, uvs, {0.0f, 0.0f}, {amount, 1.0f}, out);
        return;
    case FillMethod::Vertical:
        if (fill.origin == 1)
            addQuad(rect, uvs, {0.0f, 1.0f - amount}, {1.0f, 1.0f}, out);
        else
            addQuad(rect, uvs, {0.0f, 0.0f}, {1.0f, amount}, out);
        return;
    case FillMethod::Radial360:
        addRadial(fill, rect, uvs, out);
        return;
    }
}

// A fan round the centre from the origin's direction through every corner of the square that the
// sweep passes, to where the sweep ends.
void ImageGeometry::addRadial(const Fill& fill, const Rect& rect, Vec4 uvs,
                              std::vector<Corner>& out) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float starts[4] = {-pi / 2, 0.0f, pi / 2, pi}; // bottom, right, top, left
    float start = starts[std::clamp(fill.origin, 0, 3)];
    float sweep = 2.0f * pi * std::clamp(fill.amount, 0.0f, 1.0f) * (fill.clockwise ? -1.0f : 1.0f);
    Corner centre = at(rect, uvs, {0.5f, 0.5f});
    Corner previous = at(rect, uvs, onEdge(start));
    // Corners lie at odd multiples of 45 degrees; step from one to the next along the sweep.
    float step = pi / 2 * (sweep < 0.0f ? -1.0f : 1.0f);
    float corner =
        (std::floor((start - pi / 4) / (pi / 2)) + (sweep < 0.0f ? 0.0f : 1.0f)) * (pi / 2) +
        pi / 4;
    auto add = [&](float angle) {
        Corner next = at(rect, uvs, onEdge(angle));
        out.push_back(centre);
        out.push_back(previous);
        out.push_back(next);
        previous = next;
    };
    for (; (corner - start) / sweep < 1.0f && (corner - start) * sweep > 0.0f; corner += step)
        add(corner);
    add(start + sweep);
}

} // namespace platform
