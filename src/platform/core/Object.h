#pragma once
// Base of everything the engine owns: scene objects, components and assets. Each object has a
// name, an instance id unique among live objects, and a slot in the ObjectTable through which
// weak Ref handles find it. Objects never move: they are neither copyable nor movable.

#include "platform/core/ObjectId.h"

#include <cstdint>
#include <string>

namespace platform {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique among live objects; a fresh object never reuses the id of a live one. Counted
    /// from 1 again whenever an object is made while no other is alive.
    int32_t instanceId() const { return instanceId_; }
    ObjectId objectId() const { return objectId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) {
        name_ = std::move(name);
        markChanged();
    }

    /// Change stamps let a result computed from objects be kept while none of them changed.
    /// markChanged() gives this object the next value of an engine-wide change count, which
    /// every new object takes as well; a result computed when the count was C still holds while
    /// every object it read is alive with a stamp of at most C. Kinds stamp themselves (or the
    /// scene object they sit on) in the setters of what they hold.
    uint64_t changeStamp() const { return changeStamp_; }
    void markChanged() { changeStamp_ = ++changeCount_; }
    static uint64_t changeCount() { return changeCount_; }

private:
    static inline uint64_t changeCount_ = 0;
    ObjectId objectId_;
    int32_t instanceId_;
    std::string name_;
    uint64_t changeStamp_ = ++changeCount_;
};

} // namespace platform
