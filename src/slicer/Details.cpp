/*
 * Hashes a record's Id together with its host's position, rotation and lossy scale, so moving a
 * tracked item changes the hash; without a host, Id alone counts.
 */
#include "slicer/Details.h"

#include "slicer/core/HashUtility.h"

namespace slicer {

SliceHash Details::CalculateHash() const {
    SliceHash hash = HashUtility::CalculateHash(Id);
    if (const platform::Transform* host = Host.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(host->position()),
                                HashUtility::CalculateHash(host->rotation()),
                                HashUtility::CalculateHash(host->lossyScale()), hash);
    return hash;
}

} // namespace slicer
