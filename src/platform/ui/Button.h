#pragma once
// A UI element that runs its authored click handlers, in order, when clicked: the pointer went
// down over it and came up over it again (over it means the topmost UI element under the
// pointer is this button's object or lies below it).

#include "platform/core/Component.h"
#include "platform/core/MethodCall.h"

#include <vector>

namespace platform {

class Button : public Component {
public:
    DECLARE_COMPONENT()

    void update() override;
    void onDisable() override { pressed_ = false; }

    /// Runs the click handlers in order, as a click does.
    void click();

    std::vector<MethodCall> onClick;

private:
    bool underPointer() const;

    bool pressed_ = false;
};

} // namespace platform
