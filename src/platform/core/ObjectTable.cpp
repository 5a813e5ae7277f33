/*
 * Hands out slots for live objects and recycles them through a free list threaded through the
 * slots themselves. Slot 0 is reserved, so index 0 can mark the end of that list.
 */
#include "platform/core/ObjectTable.h"

#include "platform/core/Object.h"

#include <cassert>

namespace platform {

namespace {
uint32_t firstFree = 0;
size_t live = 0;
} // namespace

ObjectId ObjectTable::add(Object* object) {
    std::vector<Slot>& table = slots();
    uint32_t index = firstFree;
    // The slot freed last is reused first: after removing 3 and then 5, the next adds get 5, then
    // 3.
    if (index != 0) {
        firstFree = table[index].nextFree;
    } else {
        index = static_cast<uint32_t>(table.size());
        table.emplace_back();
    }
    table[index].object = object;
    ++live;
    return {index, table[index].generation};
}

void ObjectTable::remove(ObjectId id) {
    Slot& slot = slots()[id.index];
    assert(slot.generation == id.generation);
    slot.object = nullptr;
    // An owned object's unique_ptr has already been moved out by release().
    assert(!slot.owned);
    ++slot.generation;
    // On wrapping past 4294967295 the generation skips 0 and restarts at 1.
    if (slot.generation == 0)
        slot.generation = 1;
    slot.nextFree = firstFree;
    firstFree = id.index;
    --live;
}

void ObjectTable::adoptObject(std::unique_ptr<Object> object) {
    Slot& slot = slots()[object->objectId().index];
    assert(!slot.owned && slot.object == object.get());
    slot.owned = std::move(object);
}

bool ObjectTable::release(Object& object) {
    Slot& slot = slots()[object.objectId().index];
    if (!slot.owned)
        return false;
    // The pointer leaves the slot first because the destructor calls remove(), which asserts that
    // the slot owns nothing.
    std::unique_ptr<Object> doomed = std::move(slot.owned);
    doomed.reset();
    return true;
}

bool ObjectTable::owns(const Object& object) {
    return static_cast<bool>(slots()[object.objectId().index].owned);
}

size_t ObjectTable::liveCount() {
    return live;
}

} // namespace platform
