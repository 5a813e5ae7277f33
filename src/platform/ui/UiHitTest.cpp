#include "platform/ui/UiHitTest.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

namespace {

bool isTarget(const Component& component) {
    if (!component.enabled())
        return false;
    if (const auto* image = dynamic_cast<const Image*>(&component))
        return image->raycastTarget;
    return dynamic_cast<const Button*>(&component) != nullptr;
}

// Screen space is the world space of screen-space canvases; the view looks along z.
bool hits(const RectTransform& rect, Vec2 screenPoint) {
    Mat4 toLocal = rect.worldToLocal();
    Vec3 origin(toLocal * Vec4(screenPoint, 0.0f, 1.0f));
    Vec3 direction(toLocal * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::abs(direction.z) < 1e-6f)
        return false;
    Vec3 local = origin - direction * (origin.z / direction.z);
    return rect.rect().contains(Vec2(local));
}

struct Search {
    Vec2 point;
    Component* best = nullptr;
    int bestOrder = 0;

    void visit(const GameObject& object, const Canvas* canvas) {
        if (!object.activeInHierarchy())
            return;
        if (const Canvas* own = object.getComponent<Canvas>(); own && own->enabled())
            canvas = own;
        const auto* rect = dynamic_cast<const RectTransform*>(&object.transform());
        if (canvas && canvas->renderMode == CanvasMode::ScreenSpace && rect)
            visitTargets(object, *rect, canvas->sortingOrder);
        for (const Transform* child : object.transform().children())
            visit(child->gameObject(), canvas);
    }

    // Later candidates of the same or a higher order lie above earlier ones.
    void visitTargets(const GameObject& object, const RectTransform& rect, int order) {
        for (const auto& component : object.components()) {
            if (!isTarget(*component) || (best && order < bestOrder) || !hits(rect, point))
                continue;
            best = component.get();
            bestOrder = order;
        }
    }
};

} // namespace

Component* UiHitTest::topmost(Vec2 screenPoint) {
    Search search{screenPoint};
    for (const GameObject* root : World::current().roots())
        search.visit(*root, nullptr);
    return search.best;
}

bool UiHitTest::isPointerOverUi() {
    return isOverUi(Input::current().pointerPosition());
}

} // namespace platform
