#pragma once
// The table of live objects behind every Ref. Every Object registers itself on construction and
// leaves on destruction, which bumps its slot's generation so that old handles read as empty.
// The table can also own objects (adopt), which is how the engine owns what it destroys later.

#include "platform/core/ObjectId.h"

#include <memory>
#include <vector>

namespace platform {

class Object;

class ObjectTable {
public:
    /// The live object behind `id`, or nullptr when `id` is null or stale.
    static Object* find(ObjectId id) {
        const std::vector<Slot>& table = slots();
        if (id.index == 0 || id.index >= table.size())
            return nullptr;
        const Slot& slot = table[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    /// Takes ownership of `object`, which stays alive until release().
    template <class T>
    static T* adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        adoptObject(std::unique_ptr<Object>(std::move(object)));
        return raw;
    }
    /// Deletes an adopted object; returns false (and does nothing) for one the table does not own.
    static bool release(Object& object);
    static bool owns(const Object& object);

    /// Number of live objects, owned or not.
    static size_t liveCount();

private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        std::unique_ptr<Object> owned;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    // Defined here so that find() inlines it. Slot 0 is reserved so that the all-zero handle is
    // null.
    static std::vector<Slot>& slots() {
        static std::vector<Slot> table(1);
        return table;
    }
    static ObjectId add(Object* object);
    static void remove(ObjectId id);
    static void adoptObject(std::unique_ptr<Object> object);
};

} // namespace platform
