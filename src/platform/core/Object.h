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

    /// Unique among live objects; a fresh object never reuses the id of a live one.
    int32_t instanceId() const { return instanceId_; }
    ObjectId objectId() const { return objectId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    ObjectId objectId_;
    int32_t instanceId_;
    std::string name_;
};

} // namespace platform
