/*
 * Walks the object tree of the current world depth first and keeps the best-ranked target whose
 * rectangle the pointer's line meets. topmost prepares a Search with the screen point and, if
 * there is a main camera, its ray; visit hands the governing canvas down the tree, and
 * visitTargets tests and ranks the components of one object. The running result lives in best and
 * bestRank. Because ties go to the later visit, the order of the walk is part of the answer.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <optional>

namespace platform {

namespace {

// An Image is decided by its raycastTarget flag alone; another component counts only if it is a
// Button.
bool isTarget(const Component& component) {
    if (!component.enabled())
        return false;
    if (const auto* image = component.as<Image>())
        return image->raycastTarget;
    return component.isA(Button::staticKind());
}

// The distance along the line from `origin` along `direction` (world space) at which it meets
// the rectangle's plane inside the rectangle, or nullopt.
std::optional<float> hits(const RectTransform& rect, Vec3 origin, Vec3 direction) {
    // The rectangle lies in its local plane z = 0, so the line is taken into local space. The w of
    // 1 applies the translation to the origin, and the w of 0 keeps it out of the direction.
    Mat4 toLocal = rect.worldToLocal();
    Vec3 localOrigin(toLocal * Vec4(origin, 1.0f));
    Vec3 localDirection(toLocal * Vec4(direction, 0.0f));
    // A line parallel to the plane has no single meeting point, and the division below would blow
    // up.
    if (std::abs(localDirection.z) < 1e-6f)
        return std::nullopt;
    // Solves localOrigin.z + distance * localDirection.z = 0: with z of -10 and 2 the distance is
    // 5. The transform is linear along the line, so the same distance holds in world space.
    float distance = -localOrigin.z / localDirection.z;
    Vec3 local = localOrigin + localDirection * distance;
    if (!rect.rect().contains(Vec2(local)))
        return std::nullopt;
    return distance;
}

// How high a hit lies: screen space above world space, then by sorting order, then the nearer
// (world space), then the later in the hierarchy.
struct Rank {
    bool screenSpace = false;
    int order = 0;
    float distance = 0.0f;

    bool atLeast(const Rank& other) const {
        if (screenSpace != other.screenSpace)
            return screenSpace;
        if (order != other.order)
            return order > other.order;
        // Equality counts as at least, so a later visited hit replaces an equal earlier one.
        // Screen-space hits all carry distance 0 and are therefore settled here by hierarchy
        // order.
        return distance <= other.distance;
    }
};

struct Search {
    Vec2 point{0.0f};
    std::optional<Ray> ray;
    Component* best = nullptr;
    Rank bestRank;

    void visit(const GameObject& object, const Canvas* canvas) {
        // Returning here skips the children too, so an inactive object hides its whole branch.
        if (!object.activeInHierarchy())
            return;
        // The nearest enabled canvas at or above an object governs it; a disabled one leaves the
        // inherited canvas in force. Without any canvas nothing is tested, though the walk goes
        // on, since a child may bring its own.
        if (const Canvas* own = object.getComponent<Canvas>(); own && own->enabled())
            canvas = own;
        if (const auto* rect = object.transform().as<RectTransform>(); canvas && rect)
            visitTargets(object, *rect, *canvas);
        for (const Transform* child : object.transform().children())
            visit(child->gameObject(), canvas);
    }

    void visitTargets(const GameObject& object, const RectTransform& rect, const Canvas& canvas) {
        bool screenSpace = canvas.renderMode == CanvasMode::ScreenSpace;
        // World-space targets need the camera's ray, so without a main camera they cannot be hit.
        if (!screenSpace && !ray)
            return;
        for (const auto& component : object.components()) {
            if (!isTarget(*component))
                continue;
            // Screen space is the world space of screen-space canvases; the view looks along z.
            std::optional<float> distance =
                screenSpace ? hits(rect, Vec3(point, 0.0f), Vec3(0.0f, 0.0f, 1.0f))
                            : hits(rect, ray->origin, ray->direction);
            // A negative distance lies behind the ray's origin. In screen space it is accepted,
            // because the line starts at z = 0 and an element may sit on either side of that.
            if (!distance || (!screenSpace && *distance < 0.0f))
                continue;
            Rank rank{screenSpace, canvas.sortingOrder, screenSpace ? 0.0f : *distance};
            if (best && !rank.atLeast(bestRank))
                continue;
            best = component.get();
            bestRank = rank;
        }
    }
};

} // namespace

Component* UiHitTest::topmost(Vec2 screenPoint) {
    Search search;
    search.point = screenPoint;
    if (const Camera* camera = Camera::main())
        search.ray = camera->screenPointToRay(screenPoint);
    for (const GameObject* root : World::current().roots())
        search.visit(*root, nullptr);
    return search.best;
}

bool UiHitTest::isPointerOverUi() {
    return isOverUi(Input::current().pointerPosition());
}

} // namespace platform
