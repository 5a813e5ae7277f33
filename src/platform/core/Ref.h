#pragma once
// A weak, trivially copyable handle to an engine object. It reads as empty once its object is
// destroyed, and two handles compare equal when they lead to the same live object (so every
// handle to a destroyed object equals the null handle).

#include "platform/core/Object.h"
#include "platform/core/ObjectTable.h"

#include <cassert>
#include <concepts>
#include <cstddef>

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->objectId() : ObjectId{}) {}
    Ref(T& object) : id_(object.objectId()) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The live object, or nullptr.
    T* get() const { return static_cast<T*>(ObjectTable::find(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* object = get();
        assert(object && "dereferenced an empty Ref");
        return object;
    }
    T& operator*() const { return *operator->(); }

    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectId id_;
};

} // namespace platform
