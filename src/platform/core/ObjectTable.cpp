/*
 * Registers live objects in slots and optionally owns them; an object's slot lasts from its
 * constructor to its destructor, whoever owns it.
 */
#include "platform/core/ObjectTable.h"

#include "platform/core/Object.h"

#include <cassert>

namespace platform {

ObjectId ObjectTable::add(Object* object) {
    // A new object starts without an owner in the table; only adoptObject sets one.
    SlotMap<Entry>::Key key = entries().insert({object, nullptr});
    return {key.index, key.generation};
}

void ObjectTable::remove(ObjectId id) {
    // An owned object's unique_ptr has already been moved out by release().
    assert(entries().find(key(id)) && !entries().find(key(id))->owned);
    entries().erase(key(id));
}

ObjectTable::Entry& ObjectTable::entry(const Object& object) {
    Entry* found = entries().find(key(object.objectId()));
    assert(found);
    return *found;
}

void ObjectTable::adoptObject(std::unique_ptr<Object> object) {
    Entry& adopted = entry(*object);
    assert(!adopted.owned && adopted.object == object.get());
    adopted.owned = std::move(object);
}

bool ObjectTable::release(Object& object) {
    Entry& released = entry(object);
    if (!released.owned)
        return false;
    // Ownership leaves the entry before deletion, because the object's destructor calls remove(),
    // which erases that same entry and asserts it owns nothing.
    std::unique_ptr<Object> doomed = std::move(released.owned);
    doomed.reset();
    return true;
}

bool ObjectTable::owns(const Object& object) {
    return static_cast<bool>(entry(object).owned);
}

} // namespace platform
