#pragma once
// A method of a component kind that scene data may call by name (a button's click handlers, say):
// it takes no argument, or one integer, number, flag, string or component.

#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <variant>

namespace platform {

class Component;
class ComponentKind;

/// The argument a call passes; std::monostate for none.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<Component>>;

struct ComponentMethod {
    enum class Argument { None, Int, Float, Bool, String, Component };

    std::string name;
    Argument argument = Argument::None;
    /// The kind a component argument must be of (Argument::Component only).
    const ComponentKind& (*argumentKind)() = nullptr;
    /// Calls the method on a component of the kind that registered it, with an argument of the
    /// type it takes.
    std::function<void(Component&, const MethodArgument&)> invoke;
};

} // namespace platform
