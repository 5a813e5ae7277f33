#pragma once
// How one authored field's value is read from and written to a scene file's JSON. Numbers,
// flags, strings, vectors, quaternions, colours, named enums, lists and references are
// covered here; references to scene objects and components go through the reader and writer,
// which resolve ids (files), or live handles (instantiate); assets are named by their path.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class Component;
class ComponentKind;
class GameObject;

/// Resolves what a field's JSON refers to, and reports bad values with their place.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// A scene object (`kind` null) or a component of `kind`; nullptr for JSON null.
    virtual Object* object(const nlohmann::json& value, const ComponentKind* kind) = 0;
    /// An asset of `type` by its path; nullptr for JSON null.
    virtual Object* asset(const nlohmann::json& value, std::type_index type) = 0;
    /// Refuses the value: `expected` says what would have been accepted.
    [[noreturn]] virtual void fail(const std::string& expected) = 0;
};

/// Writes references as the reader will resolve them.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual nlohmann::json object(const Object* object) = 0;
    virtual nlohmann::json asset(const Object* asset) = 0;
};

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& out, FieldReader& r) {
        if (!j.is_boolean())
            r.fail("true or false");
        out = j.get<bool>();
    }
    static nlohmann::json write(bool v, FieldWriter&) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static void read(const nlohmann::json& j, T& out, FieldReader& r) {
        if (!j.is_number_integer())
            r.fail("an integer");
        // Unsigned JSON numbers are read as such, so that 64-bit words (hashes) keep every bit.
        auto take = [&](auto value) {
            if (!std::in_range<T>(value))
                r.fail("an integer in range");
            out = static_cast<T>(value);
        };
        if (j.is_number_unsigned())
            take(j.get<unsigned long long>());
        else
            take(j.get<long long>());
    }
    static nlohmann::json write(T v, FieldWriter&) { return v; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void read(const nlohmann::json& j, T& out, FieldReader& r) {
        if (!j.is_number())
            r.fail("a number");
        // Files hold finite doubles; a float refuses those beyond its range, which would become
        // infinity.
        double value = j.get<double>();
        if (std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            r.fail("a number within the range of a float");
        out = static_cast<T>(value);
    }
    static nlohmann::json write(T v, FieldWriter&) { return v; }
};

/// An enumeration that names its values for scene files, with a function declared next to it
/// (found by argument-dependent lookup; a friend, for an enumeration inside a class) that lists
/// every value with its name:
///   enum class Wrap { Repeat, Clamp };
///   constexpr std::array<std::pair<Wrap, std::string_view>, 2> enumNames(Wrap) {
///       return {{{Wrap::Repeat, "repeat"}, {Wrap::Clamp, "clamp"}}};
///   }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    enumNames(E{});
};

/// Written by name; the number of a named value is read too.
template <NamedEnum E>
struct FieldCodec<E> {
    static void read(const nlohmann::json& j, E& out, FieldReader& r) {
        for (const auto& [value, name] : enumNames(E{})) {
            if (j.is_string() ? j.get_ref<const std::string&>() == name : isNumberOf(j, value)) {
                out = value;
                return;
            }
        }
        r.fail(expected() + ", not " + j.dump());
    }
    static nlohmann::json write(E v, FieldWriter&) {
        for (const auto& [value, name] : enumNames(E{})) {
            if (value == v)
                return std::string(name);
        }
        assert(!"an enumeration value without a name");
        return static_cast<std::underlying_type_t<E>>(v);
    }

private:
    static bool isNumberOf(const nlohmann::json& j, E value) {
        auto number = static_cast<std::underlying_type_t<E>>(value);
        if (j.is_number_unsigned())
            return std::cmp_equal(j.get<unsigned long long>(), number);
        return j.is_number_integer() && std::cmp_equal(j.get<long long>(), number);
    }
    // One of "a", "b" (or their numbers 0, 1).
    static std::string expected() {
        std::string names;
        std::string numbers;
        for (const auto& [value, name] : enumNames(E{})) {
            names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
            numbers += (numbers.empty() ? "" : ", ") +
                       std::to_string(static_cast<std::underlying_type_t<E>>(value));
        }
        return "one of " + names + " (or their numbers " + numbers + ")";
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& out, FieldReader& r) {
        if (!j.is_string())
            r.fail("a string");
        out = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v, FieldWriter&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& j, Vec2& out, FieldReader& r);
    static nlohmann::json write(Vec2 v, FieldWriter&) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& j, Vec3& out, FieldReader& r);
    static nlohmann::json write(Vec3 v, FieldWriter&) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Vec4> {
    static void read(const nlohmann::json& j, Vec4& out, FieldReader& r);
    static nlohmann::json write(Vec4 v, FieldWriter&) { return {v.x, v.y, v.z, v.w}; }
};
template <>
struct FieldCodec<Quat> {
    static void read(const nlohmann::json& j, Quat& out, FieldReader& r);
    static nlohmann::json write(Quat q, FieldWriter&) { return {q.x, q.y, q.z, q.w}; }
};
template <>
struct FieldCodec<Rgba> {
    static void read(const nlohmann::json& j, Rgba& out, FieldReader& r);
    static nlohmann::json write(Rgba c, FieldWriter&) { return {c.r, c.g, c.b, c.a}; }
};

/// {"center": [x, y, z], "extents": [x, y, z]}.
template <>
struct FieldCodec<Aabb> {
    static void read(const nlohmann::json& j, Aabb& out, FieldReader& r);
    static nlohmann::json write(const Aabb& box, FieldWriter& w) {
        return {{"center", FieldCodec<Vec3>::write(box.center, w)},
                {"extents", FieldCodec<Vec3>::write(box.extents, w)}};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array())
            r.fail("an array");
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::read(j[i], values[i], r);
        out = std::move(values);
    }
    static nlohmann::json write(const std::vector<T>& values, FieldWriter& w) {
        nlohmann::json array = nlohmann::json::array();
        for (const T& value : values)
            array.push_back(FieldCodec<T>::write(value, w));
        return array;
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const nlohmann::json& j, Ref<T>& out, FieldReader& r) {
        if constexpr (std::is_base_of_v<Component, T>)
            out = Ref<T>(static_cast<T*>(r.object(j, &T::staticKind())));
        else if constexpr (std::is_same_v<GameObject, T>)
            out = Ref<T>(static_cast<T*>(r.object(j, nullptr)));
        else
            out = Ref<T>(static_cast<T*>(r.asset(j, typeid(T))));
    }
    static nlohmann::json write(const Ref<T>& ref, FieldWriter& w) {
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<GameObject, T>)
            return w.object(ref.get());
        else
            return w.asset(ref.get());
    }
};

} // namespace platform
