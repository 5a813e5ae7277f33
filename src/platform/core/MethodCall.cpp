/*
 * Reads, writes and runs a method call stored by name. The reader turns JSON into a target, a
 * method name and a typed argument, using the target's kind to find the method and so the type its
 * argument must have. The writer produces the same shape from a call, and invoke() looks the
 * method up by name again before running it on the target.
 */
#include "platform/core/MethodCall.h"

#include "platform/core/ComponentKind.h"

#include <fmt/format.h>

#include <typeindex>

namespace platform {

namespace {

// The method's declared parameter type, not the JSON's own type, picks the alternative that the
// variant ends up holding.
MethodArgument readArgument(const nlohmann::json& j, const ComponentMethod& method,
                            FieldReader& r) {
    using A = ComponentMethod::Argument;
    switch (method.argument) {
    case A::None:
        if (!j.is_null())
            r.fail(fmt::format("no \"argument\": {} takes none", method.name));
        return {};
    case A::Int: {
        int value = 0;
        FieldCodec<int>::read(j, value, r);
        return value;
    }
    case A::Float: {
        float value = 0.0f;
        FieldCodec<float>::read(j, value, r);
        return value;
    }
    case A::Bool: {
        bool value = false;
        FieldCodec<bool>::read(j, value, r);
        return value;
    }
    case A::String: {
        std::string value;
        FieldCodec<std::string>::read(j, value, r);
        return value;
    }
    case A::Component:
        return Ref<Component>(static_cast<Component*>(r.object(j, &method.argumentKind())));
    case A::Asset:
        return Ref<Object>(r.asset(j, std::type_index(*method.assetType)));
    }
    return {};
}

// The two reference alternatives are handled first because they need the writer; plain values
// convert to JSON directly.
nlohmann::json writeArgument(const MethodArgument& argument, FieldWriter& w) {
    if (const auto* component = std::get_if<Ref<Component>>(&argument))
        return w.object(component->get());
    if (const auto* asset = std::get_if<Ref<Object>>(&argument))
        return w.asset(asset->get());
    return std::visit(
        [](const auto& value) -> nlohmann::json {
            using V = std::decay_t<decltype(value)>;
            // The Ref types are listed only so that this branch compiles for every alternative;
            // they have returned above.
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, Ref<Component>> ||
                          std::is_same_v<V, Ref<Object>>)
                return nullptr;
            else
                return value;
        },
        argument);
}

} // namespace

bool MethodCall::invoke() const {
    Component* component = target.get();
    if (!component)
        return false;
    const ComponentMethod* m = component->kind().findMethod(method);
    if (!m)
        return false;
    m->invoke(*component, argument);
    return true;
}

void FieldCodec<MethodCall>::read(const nlohmann::json& j, MethodCall& out, FieldReader& r) {
    const char* shape = R"(a handler {"target": {"ref": ...}, "method": "name", "argument": ...})";
    // These checks come first because operator[] on a const JSON object must not be given a
    // missing key.
    if (!j.is_object() || !j.contains("target") || !j.contains("method") ||
        !j["method"].is_string())
        r.fail(shape);
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "method" && key != "argument")
            r.fail(fmt::format("{}, without \"{}\"", shape, key));
    }
    MethodCall call;
    FieldCodec<Ref<Component>>::read(j["target"], call.target, r);
    call.method = j["method"].get<std::string>();
    // A missing argument becomes null, just like one written as null. The conditional yields a
    // temporary, which the const reference keeps alive to the end of the function.
    const nlohmann::json& argument = j.contains("argument") ? j["argument"] : nlohmann::json();
    // With an empty target there is no kind to search, so the name is kept unchecked and the
    // argument stays empty.
    if (Component* target = call.target.get()) {
        const ComponentKind& kind = target->kind();
        const ComponentMethod* method = kind.findMethod(call.method);
        // The method is dereferenced below without another check, so fail() must not return here.
        if (!method)
            r.fail(fmt::format("a method that {} registers; it has no method \"{}\"", kind.name(),
                               call.method));
        call.argument = readArgument(argument, *method, r);
    }
    out = std::move(call);
}

nlohmann::json FieldCodec<MethodCall>::write(const MethodCall& call, FieldWriter& w) {
    nlohmann::json j = {{"target", w.object(call.target.get())}, {"method", call.method}};
    // The key is left out for an empty argument; the reader takes its absence as null.
    if (!std::holds_alternative<std::monostate>(call.argument))
        j["argument"] = writeArgument(call.argument, w);
    return j;
}

} // namespace platform
