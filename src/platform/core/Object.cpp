#include "platform/core/Object.h"

#include "platform/core/ObjectTable.h"

#include <cassert>

namespace platform {

namespace {
int32_t nextInstanceId = 1;
}

Object::Object() : objectId_(ObjectTable::add(this)), instanceId_(nextInstanceId++) {
    // 2^31 objects in one run would be needed to wrap; treat it as a programming error.
    assert(nextInstanceId > 0);
}

Object::~Object() {
    ObjectTable::remove(objectId_);
}

} // namespace platform
