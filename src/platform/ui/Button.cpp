/*
 * Turns a pointer press and release over the button into one run of its handlers. Each update
 * polls the input, and pressed_ carries the press over to the update that sees the release.
 */
#include "platform/ui/Button.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiHitTest.h"

#include <fmt/format.h>

namespace platform {

const ComponentKind& Button::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Button>("Button").field("onClick", &Button::onClick);
    return kind;
}

void Button::update() {
    const Input& input = Input::current();
    // Taken before the release is looked at, so a press and release within one update still click.
    if (input.pointerDown())
        pressed_ = underPointer();
    if (!input.pointerUp() || !pressed_)
        return;
    pressed_ = false;
    if (underPointer())
        click();
}

void Button::click() {
    // A handler may change the list (or destroy this button's object, which waits for the end
    // of the frame): run a copy.
    std::vector<MethodCall> handlers = onClick;
    for (const MethodCall& handler : handlers) {
        // An entry without a target is skipped silently; a failed call is logged and the later
        // handlers still run.
        if (handler.target && !handler.invoke())
            World::current().log().error(
                fmt::format("Button on \"{}\": {} has no method \"{}\"", gameObject().name(),
                            handler.target->kind().name(), handler.method));
    }
}

bool Button::underPointer() const {
    Component* hit = UiHitTest::topmost(Input::current().pointerPosition());
    return hit && hit->transform().isChildOf(transform());
}

} // namespace platform
