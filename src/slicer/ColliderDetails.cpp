/*
 * Extends the base record's hash with OriginalBounds, so that the bounds count towards it too.
 */
#include "slicer/ColliderDetails.h"

#include "slicer/core/HashUtility.h"

namespace slicer {

SliceHash ColliderDetails::CalculateHash() const {
    SliceHash hash = Details::CalculateHash();
    HashUtility::AppendHash(HashUtility::CalculateHash(OriginalBounds), hash);
    return hash;
}

} // namespace slicer
