#pragma once
// A method of a component kind that scene data may call by name (a button's click handlers, say):
// it takes no argument, or one integer, number, flag, string, component or asset.

#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <variant>

namespace platform {

class Component;
class ComponentKind;

/// The argument a call passes; std::monostate for none. An asset (a clip, a material) is held as
/// a Ref<Object>.
using MethodArgument =
    std::variant<std::monostate, int, float, bool, std::string, Ref<Component>, Ref<Object>>;

struct ComponentMethod {
    enum class Argument { None, Int, Float, Bool, String, Component, Asset };

    std::string name;
    Argument argument = Argument::None;
    /// The kind a component argument must be of (Argument::Component only).
    const ComponentKind& (*argumentKind)() = nullptr;
    /// The type an asset argument must be of (Argument::Asset only).
    const std::type_info* assetType = nullptr;
    /// Calls the method on a component of the kind that registered it, with an argument of the
    /// type it takes.
    std::function<void(Component&, const MethodArgument&)> invoke;
};

} // namespace platform
