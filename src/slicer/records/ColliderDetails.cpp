/*
 * Adds the unsliced bounds to what the base record watches and hashes; derived records call these
 * methods first and append their own values.
 */
#include "slicer/records/ColliderDetails.h"

#include "slicer/GatherWatch.h"
#include "slicer/core/HashUtility.h"

namespace slicer {

void ColliderDetails::Watch(GatherWatch& watch) const {
    Details::Watch(watch);
    watch.Bits(OriginalBounds);
}

SliceHash ColliderDetails::CalculateHash() const {
    SliceHash hash = Details::CalculateHash();
    HashUtility::AppendHash(HashUtility::CalculateHash(OriginalBounds), hash);
    return hash;
}

} // namespace slicer
