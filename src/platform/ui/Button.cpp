#include "platform/ui/Button.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiHitTest.h"

#include <fmt/format.h>

const ComponentKind& Button::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Button>("Button").field("onClick", &Button::onClick);
    return kind;
}

void Button::update() {
    const Input& input = Engine::current().input();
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
    std::vector<platform::MethodCall> handlers = onClick;
    for (const platform::MethodCall& handler : handlers) {
        if (handler.target && !handler.invoke())
            Engine::current().log().error(
                fmt::format("Button on \"{}\": {} has no method \"{}\"", gameObject().name(),
                            handler.target->kind().name(), handler.method));
    }
}

bool Button::underPointer() const {
    Component* hit = UiHitTest::topmost(Engine::current().input().pointerPosition());
    return hit && hit->transform().isChildOf(transform());
}
