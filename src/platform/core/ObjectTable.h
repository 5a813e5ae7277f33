#pragma once
// The table of live objects behind every Ref. Every Object registers itself on construction and
// leaves on destruction, which bumps its slot's generation so that old handles read as empty.
// The table can also own objects (adopt), which is how the engine owns what it destroys later.

#include "platform/core/ObjectId.h"
#include "platform/core/SlotMap.h"

#include <memory>

namespace platform {

class Object;

class ObjectTable {
public:
    /// The live object behind `id`, or nullptr when `id` is null or stale.
    static Object* find(ObjectId id) {
        const Entry* entry = entries().find(key(id));
        return entry ? entry->object : nullptr;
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
    static size_t liveCount() { return entries().size(); }

private:
    friend class Object;
    struct Entry {
        Object* object = nullptr;
        std::unique_ptr<Object> owned;
    };
    // Defined here so that find() inlines it. Never destroyed: objects still owned at exit, or
    // kept in statics, leave the table after other statics are gone.
    static SlotMap<Entry>& entries() {
        static auto* table = new SlotMap<Entry>();
        return *table;
    }
    static SlotMap<Entry>::Key key(ObjectId id) { return {id.index, id.generation}; }
    static ObjectId add(Object* object);
    static void remove(ObjectId id);
    static void adoptObject(std::unique_ptr<Object> object);
    static Entry& entry(const Object& object);
};

} // namespace platform
