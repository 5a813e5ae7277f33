#pragma once
// Base of the detail records that slicing components keep, one per item they slice: which
// component it tracks and on which object, and a mark for the sweep that drops records whose
// item a gather no longer met.

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "slicer/core/SliceHash.h"

#include <cstdint>

namespace slicer {

class GatherWatch;

class Details {
public:
    virtual ~Details() = default;

    /// The instance id of the tracked component when the record was last refreshed; a
    /// different id tells a gather that the record was loaded or its component replaced.
    int32_t Id = 0;
    /// The object that carries the tracked component.
    platform::Ref<platform::Transform> Host;
    /// Set before a gather and cleared when the gather meets the record's item again.
    bool Remove = false;

    /// Releases what the record owns.
    virtual void Destroy() = 0;
    /// Puts the unsliced result back on the target.
    virtual void DisableSlicing() = 0;
    /// Puts the sliced result on the target.
    virtual void EnableSlicing() = 0;
    /// Makes the sliced result permanent.
    virtual void FinalizeSlicing() = 0;
    /// The hash of `Id` and of the host's world position, rotation and scale.
    virtual SliceHash CalculateHash() const;
    /// Describes every field that a gather reads from the record, and the objects they lead
    /// to, for the controller's GatherWatch.
    virtual void Watch(GatherWatch& watch) const;
};

} // namespace slicer
