#pragma once
// What the engine knows of a component class: its name in scene files, how to make one, its
// authored fields (used for loading, saving and instantiate), its base kind, its execution
// order, its rules (one per object, kinds it requires on the same object) and the methods that
// scene data may call by name.
//
//   const ComponentKind& Spinner::staticKind() {
//       static const ComponentKind kind = ComponentKind::define<Spinner>("Spinner")
//           .field("speed", &Spinner::speed)
//           .method("reverse", &Spinner::reverse);
//       return kind;
//   }

#include "platform/core/Component.h"
#include "platform/core/ComponentMethod.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/FieldCopy.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class ComponentKind {
public:
    struct Field {
        std::string name;
        std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
        std::function<nlohmann::json(const Component&, FieldWriter&)> write;
        /// From a component to its copy (instantiate), as read(write()) would.
        std::function<void(const Component&, Component&, FieldCopier&)> copy;
    };

    /// A kind that can be made; its base kind is Component unless base() says otherwise.
    template <class T>
    static ComponentKind define(std::string name) {
        static_assert(declaresKind<T>, "DECLARE_COMPONENT() belongs in a public section");
        ComponentKind kind(std::move(name));
        kind.factory_ = [] {
            return std::unique_ptr<Component>(new T());
        };
        kind.updates_ = !keepsEmptyHooks<T>;
        kind.hearsContacts_ = !keepsEmptyContactHooks<T>;
        return kind;
    }
    /// A kind that only serves as a base (lookups and inherited fields).
    template <class T>
    static ComponentKind defineAbstract(std::string name) {
        static_assert(declaresKind<T>, "DECLARE_COMPONENT() belongs in a public section");
        return ComponentKind(std::move(name));
    }

    /// Derives from `base`: inherits its fields, rules and (unless order() sets one) its order,
    /// and lookups of `base` find it.
    ComponentKind& base(const ComponentKind& base);

    /// An authored field stored in a member.
    template <class C, class V>
    ComponentKind& field(std::string name, V C::*member) {
        fields_.push_back({std::move(name),
                           [member](Component& c, const nlohmann::json& j, FieldReader& r) {
                               FieldCodec<V>::read(j, static_cast<C&>(c).*member, r);
                           },
                           [member](const Component& c, FieldWriter& w) {
                               return FieldCodec<V>::write(static_cast<const C&>(c).*member, w);
                           },
                           [member](const Component& from, Component& to, FieldCopier& c) {
                               FieldCopy<V>::copy(static_cast<const C&>(from).*member,
                                                  static_cast<C&>(to).*member, c);
                           }});
        return *this;
    }

    /// An authored field reached through callables that take the component.
    template <class C, class Get, class Set>
    ComponentKind& property(std::string name, Get get, Set set) {
        return addProperty<C>(std::move(name), get, set);
    }
    /// An authored field reached through a getter and a setter of the component.
    template <class C, class G, class S, class R>
    ComponentKind& property(std::string name, G (C::*get)() const, R (C::*set)(S)) {
        return addProperty<C>(std::move(name), get, set);
    }

    /// A method that scene data may call by name, taking no argument.
    template <class C>
    ComponentKind& method(std::string name, void (C::*fn)()) {
        methods_.push_back({std::move(name), ComponentMethod::Argument::None, nullptr, nullptr,
                            [fn](Component& c, const MethodArgument&) {
                                (static_cast<C&>(c).*fn)();
                            }});
        return *this;
    }
    /// A method that scene data may call by name, taking an int, float, bool, string, or a
    /// pointer to a component or an asset (null when the component is gone).
    template <class C, class A>
    ComponentKind& method(std::string name, void (C::*fn)(A)) {
        using V = std::remove_cvref_t<A>;
        ComponentMethod m{std::move(name), argumentOf<V>(), nullptr, nullptr, {}};
        if constexpr (std::is_pointer_v<V>) {
            using T = std::remove_pointer_t<V>;
            if constexpr (std::is_base_of_v<Component, T>) {
                m.argumentKind = &T::staticKind;
                m.invoke = [fn](Component& c, const MethodArgument& a) {
                    Component* argument = std::get<Ref<Component>>(a).get();
                    (static_cast<C&>(c).*fn)(argument ? argument->as<T>() : nullptr);
                };
            } else {
                m.assetType = &typeid(T);
                m.invoke = [fn](Component& c, const MethodArgument& a) {
                    (static_cast<C&>(c).*fn)(dynamic_cast<T*>(std::get<Ref<Object>>(a).get()));
                };
            }
        } else {
            m.invoke = [fn](Component& c, const MethodArgument& a) {
                (static_cast<C&>(c).*fn)(std::get<V>(a));
            };
        }
        methods_.push_back(std::move(m));
        return *this;
    }

    /// At most one component of this kind (or a derived kind) per object.
    ComponentKind& onePerObject() {
        onePerObject_ = true;
        return *this;
    }
    /// Adding this kind first adds T when the object has no T yet.
    template <class T>
    ComponentKind& requireComponent() {
        required_.push_back(&T::staticKind);
        return *this;
    }
    /// Per-frame hooks run by ascending order, then by creation; the default is the base kind's
    /// order, or 0.
    ComponentKind& order(int executionOrder) {
        order_ = executionOrder;
        return *this;
    }

    const std::string& name() const { return name_; }
    bool isAbstract() const { return !factory_; }
    std::unique_ptr<Component> create() const { return factory_(); }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* findField(std::string_view name) const;
    const std::vector<ComponentMethod>& methods() const { return methods_; }
    const ComponentMethod* findMethod(std::string_view name) const;
    /// True when this kind is `other` or derives from it.
    bool isA(const ComponentKind& other) const;
    bool isOnePerObject() const { return onePerObject_; }
    int executionOrder() const { return order_.value_or(base_ ? base_->executionOrder() : 0); }
    const std::vector<const ComponentKind& (*)()>& requiredKinds() const { return required_; }
    /// False when the class visibly keeps Component's empty update() and fixedUpdate(): the
    /// world then leaves its components out of the per-frame passes.
    bool updates() const { return updates_; }
    /// False when the class visibly keeps Component's empty onTriggerEnter() and
    /// onCollisionEnter(): the physics then leaves its components out when it delivers contacts.
    bool hearsContacts() const { return hearsContacts_; }

private:
    template <class T>
    static constexpr bool declaresKind = requires {
        T::staticKind();
    };

    // A hook named through the class resolves to Component's own unless the class or a base
    // between overrides it; a hook that cannot be named from here (not public) counts as own.
    template <class T>
    static constexpr bool keepsEmptyHooks = requires {
        requires std::is_same_v<decltype(&T::update), void (Component::*)()>;
        requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
    };
    template <class T>
    static constexpr bool keepsEmptyContactHooks = requires {
        requires std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
        requires std::is_same_v<decltype(&T::onCollisionEnter),
                                void (Component::*)(const Collision&)>;
    };

    explicit ComponentKind(std::string name) : name_(std::move(name)) {}
    template <class C, class Get, class Set>
    ComponentKind& addProperty(std::string name, Get get, Set set) {
        using V = std::decay_t<std::invoke_result_t<Get, const C&>>;
        fields_.push_back(
            {std::move(name),
             [set](Component& c, const nlohmann::json& j, FieldReader& r) {
                 V value{};
                 FieldCodec<V>::read(j, value, r);
                 std::invoke(set, static_cast<C&>(c), value);
             },
             [get](const Component& c, FieldWriter& w) {
                 return FieldCodec<V>::write(std::invoke(get, static_cast<const C&>(c)), w);
             },
             [get, set](const Component& from, Component& to, FieldCopier& c) {
                 V value{};
                 FieldCopy<V>::copy(std::invoke(get, static_cast<const C&>(from)), value, c);
                 std::invoke(set, static_cast<C&>(to), value);
             }});
        return *this;
    }

    template <class V>
    static constexpr ComponentMethod::Argument argumentOf() {
        using A = ComponentMethod::Argument;
        if constexpr (std::is_same_v<V, int>)
            return A::Int;
        else if constexpr (std::is_same_v<V, float>)
            return A::Float;
        else if constexpr (std::is_same_v<V, bool>)
            return A::Bool;
        else if constexpr (std::is_same_v<V, std::string>)
            return A::String;
        else if constexpr (std::is_pointer_v<V> &&
                           std::is_base_of_v<Component, std::remove_pointer_t<V>>)
            return A::Component;
        else {
            using T = std::remove_cv_t<std::remove_pointer_t<V>>;
            static_assert(std::is_pointer_v<V> && std::is_base_of_v<Object, T> &&
                              !std::is_same_v<T, GameObject>,
                          "a method takes an int, float, bool, string, component or asset pointer");
            return A::Asset;
        }
    }

    std::string name_;
    std::function<std::unique_ptr<Component>()> factory_;
    const ComponentKind* base_ = nullptr;
    std::vector<Field> fields_;
    std::vector<ComponentMethod> methods_;
    std::vector<const ComponentKind& (*)()> required_;
    bool onePerObject_ = false;
    bool updates_ = true;
    bool hearsContacts_ = true;
    std::optional<int> order_;
};

} // namespace platform
