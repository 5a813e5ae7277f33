#pragma once
// One authored call of a component method by name, with the argument the method takes: what a
// button runs when clicked, what an authored tween runs when it completes. In scene files:
//   {"target": {"ref": "hud", "component": "UiManager"}, "method": "hapticOrSoundButtonPressed",
//    "argument": "SOUND"}
// The argument is read as the method's parameter type: an integer, a number, true or false, a
// string, a component reference {"ref": "id", "component": "Kind"}, or an asset as asset fields
// name one, by its path: {"target": ..., "method": "playTheClip", "argument": "sounds/pop.wav"}
// for a method taking an AudioClip*. A method without a parameter takes no "argument". The
// method must be one that the target's kind registers and the argument must suit it; both are
// checked when the scene is read. A call without a target does nothing.

#include "platform/core/ComponentMethod.h"
#include "platform/core/FieldCodec.h"

#include <string>

namespace platform {

struct MethodCall {
    Ref<Component> target;
    std::string method;
    MethodArgument argument;

    /// Calls the method on the target; false when the target is gone or has no such method.
    bool invoke() const;
};

template <>
struct FieldCodec<MethodCall> {
    static void read(const nlohmann::json& j, MethodCall& out, FieldReader& r);
    static nlohmann::json write(const MethodCall& call, FieldWriter& w);
};

} // namespace platform
