/*
 * Supplies the switches common to the slicing components to both change checks: the watch that
 * decides whether a gather can be repeated, and the hash that decides whether to slice.
 */
#include "slicer/SlicerComponent.h"

#include "platform/core/ComponentKind.h"
#include "slicer/SlicerController.h"

namespace slicer {

const platform::ComponentKind& SlicerComponent::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::defineAbstract<SlicerComponent>("SlicerComponent")
            .field("SkipBoundsCalculation", &SlicerComponent::SkipBoundsCalculation)
            .requireComponent<SlicerController>()
            .order(650);
    return kind;
}

void SlicerComponent::Watch(GatherWatch& watch) const {
    // Packs both switches into one word: slicing enabled alone gives 1, skipped bounds alone 2,
    // both 3.
    watch.Word(uint64_t{slicingEnabled} | uint64_t{SkipBoundsCalculation} << 1);
}

SliceHash SlicerComponent::PostGatherDetails() {
    SliceHash hash = HashUtility::CalculateHash(slicingEnabled, 1);
    HashUtility::AppendHash(HashUtility::CalculateHash(SkipBoundsCalculation, 2), hash);
    return hash;
}

} // namespace slicer
