#pragma once
// How instantiate copies one authored field's value from a component to its copy without the
// JSON in between, with the result that writing the value and reading it back would give: a
// value that reading refuses goes the codec's way, so that the refusal reads the same;
// references are mapped by the copier; types without a direct copy here go through their codec.

#include "platform/core/FieldCodec.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

/// Writes and reads values as FieldCodec does (the codec's way), and maps references directly.
class FieldCopier : public FieldWriter, public FieldReader {
public:
    /// What a reference to `original` (a scene object or a component) leads to in the copy.
    virtual Object* objectCopy(const Object& original) = 0;
    /// What a reference to the asset `original` leads to in the copy.
    virtual Object* assetCopy(const Object& original) = 0;
};

/// True when reading takes `value` as it was written: a number within the range of its type.
template <class T>
requires std::is_floating_point_v<T>
inline bool readsAsWritten(T value) {
    return !(std::abs(static_cast<double>(value)) >
             static_cast<double>(std::numeric_limits<T>::max()));
}

/// The codec's way: the value written and read back.
template <class T>
void copyThroughCodec(const T& from, T& to, FieldCopier& c) {
    FieldCodec<T>::read(FieldCodec<T>::write(from, c), to, c);
}

template <class T>
struct FieldCopy {
    static void copy(const T& from, T& to, FieldCopier& c) { copyThroughCodec(from, to, c); }
};

/// Flags, integers and strings read back as they were written.
template <class T>
requires(std::is_integral_v<T> || std::is_same_v<T, std::string>) struct FieldCopy<T> {
    static void copy(const T& from, T& to, FieldCopier&) { to = from; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCopy<T> {
    static void copy(const T& from, T& to, FieldCopier& c) {
        if (readsAsWritten(from))
            to = from;
        else
            copyThroughCodec(from, to, c);
    }
};

/// Vectors of floats that read back as written; a quaternion also of a length that reading
/// accepts.
template <class T>
requires(std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> ||
         std::is_same_v<T, Quat>) struct FieldCopy<T> {
    static void copy(const T& from, T& to, FieldCopier& c) {
        bool asWritten = true;
        for (int i = 0; i < T::length(); ++i)
            asWritten = asWritten && readsAsWritten(from[i]);
        if constexpr (std::is_same_v<T, Quat>)
            asWritten = asWritten && !(glm::dot(from, from) < 1e-12f);
        if (asWritten)
            to = from;
        else
            copyThroughCodec(from, to, c);
    }
};

template <>
struct FieldCopy<Rgba> {
    static void copy(const Rgba& from, Rgba& to, FieldCopier& c) {
        if (readsAsWritten(from.r) && readsAsWritten(from.g) && readsAsWritten(from.b) &&
            readsAsWritten(from.a))
            to = from;
        else
            copyThroughCodec(from, to, c);
    }
};

/// A named value as it is; one without a name the codec's way.
template <NamedEnum E>
struct FieldCopy<E> {
    static void copy(const E& from, E& to, FieldCopier& c) {
        for (const auto& [value, name] : enumNames(E{})) {
            if (value == from) {
                to = from;
                return;
            }
        }
        copyThroughCodec(from, to, c);
    }
};

template <class T>
struct FieldCopy<Ref<T>> {
    static void copy(const Ref<T>& from, Ref<T>& to, FieldCopier& c) {
        const T* original = from.get();
        if (!original) {
            to = Ref<T>();
            return;
        }
        if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<GameObject, T>)
            to = Ref<T>(static_cast<T*>(c.objectCopy(*original)));
        else
            to = Ref<T>(static_cast<T*>(c.assetCopy(*original)));
    }
};

/// Element by element into a new list, as reading fills one.
template <class T>
struct FieldCopy<std::vector<T>> {
    static void copy(const std::vector<T>& from, std::vector<T>& to, FieldCopier& c) {
        std::vector<T> values(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCopy<T>::copy(from[i], values[i], c);
        to = std::move(values);
    }
};

} // namespace platform
