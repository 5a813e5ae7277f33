#include "platform/core/Object.h"

#include "platform/core/ObjectTable.h"

#include <cassert>

namespace platform {

namespace {

int32_t nextInstanceId = 1;

// Ids start again at 1 whenever no other object is alive (`self` is registered already), so
// that a run that makes the same objects in the same order (a scene loaded into a fresh engine)
// gives them the same ids, and what is saved from them does not depend on earlier runs.
int32_t takeInstanceId() {
    if (ObjectTable::liveCount() == 1)
        nextInstanceId = 1;
    return nextInstanceId++;
}

} // namespace

Object::Object() : objectId_(ObjectTable::add(this)), instanceId_(takeInstanceId()) {
    // 2^31 objects in one run would be needed to wrap; treat it as a programming error.
    assert(nextInstanceId > 0);
}

Object::~Object() {
    ObjectTable::remove(objectId_);
}

} // namespace platform
