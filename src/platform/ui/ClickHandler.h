#pragma once
// One authored reaction to a button's click: a method, by name, of a target component, with the
// argument the method takes. In scene files:
//   {"target": {"ref": "hud", "component": "UiManager"}, "method": "hapticOrSoundButtonPressed",
//    "argument": "SOUND"}
// The method must be one that the target's kind registers, and the argument must suit it (an
// asset is named by its path); both are checked when the scene is read. A handler without a
// target does nothing.

#include "platform/core/ComponentMethod.h"
#include "platform/core/FieldCodec.h"

#include <string>

namespace platform {

struct ClickHandler {
    Ref<Component> target;
    std::string method;
    MethodArgument argument;

    /// Calls the method on the target; false when the target is gone or has no such method.
    bool invoke() const;
};

template <>
struct FieldCodec<ClickHandler> {
    static void read(const nlohmann::json& j, ClickHandler& out, FieldReader& r);
    static nlohmann::json write(const ClickHandler& handler, FieldWriter& w);
};

} // namespace platform
