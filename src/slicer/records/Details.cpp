/*
 * Watches and hashes what all records have in common.
 */
#include "slicer/records/Details.h"

#include "slicer/GatherWatch.h"
#include "slicer/core/HashUtility.h"

namespace slicer {

void Details::Watch(GatherWatch& watch) const {
    watch.Word(static_cast<uint32_t>(Id));
    // The mark is watched but not hashed, so setting or clearing it leaves the record's hash as it
    // was.
    watch.Word(Remove);
    watch.Reference(Host.get());
}

SliceHash Details::CalculateHash() const {
    SliceHash hash = HashUtility::CalculateHash(Id);
    // A record without a host hashes its Id alone.
    if (const platform::Transform* host = Host.get())
        HashUtility::AppendHash(HashUtility::CalculateHash(host->position()),
                                HashUtility::CalculateHash(host->rotation()),
                                HashUtility::CalculateHash(host->lossyScale()), hash);
    return hash;
}

} // namespace slicer
