/*
 * Drives the slicing of one hierarchy: a pass gathers what the children carry, hashes it with
 * Size, Slices and Offset, and skips the stretch when the configuration allows it and neither that
 * hash nor a source mesh changed. A full gather rebuilds the component, modifier and ignore lists,
 * has the slicing components record the children, and derives the bounds that Slice and Modify
 * hand on. While the watched inputs hold still, later passes repeat that gather from
 * componentsHash without walking the hierarchy. Slicing components run before modifiers, and
 * finalising ends the cycle by removing the controller too.
 */
#include "slicer/SlicerController.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/SliceHashCodec.h"
#include "slicer/SlicerComponent.h"
#include "slicer/SlicerIgnore.h"
#include "slicer/core/BoundsUtility.h"
#include "slicer/core/HashUtility.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/modifiers/SliceModifier.h"

#include <algorithm>
#include <utility>

namespace slicer {

using platform::Aabb;
using platform::GameObject;
using platform::Ref;
using platform::Transform;

namespace {

// A destroyed entry yields null, so `item` must not be null or it would match such an entry.
template <class T>
bool contains(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(),
                       [item](const Ref<T>& entry) { return entry.get() == item; });
}

} // namespace

// previousHash is a field so that it is saved with the scene: after a load, the first pass can
// find its hash unchanged and skip the slice. The lists are not fields and are rebuilt by the
// first gather.
const platform::ComponentKind& SlicerController::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<SlicerController>("SlicerController")
            .field("Size", &SlicerController::Size)
            .field("Slices", &SlicerController::Slices)
            .field("Offset", &SlicerController::Offset)
            .field("previousHash", &SlicerController::previousHash)
            .onePerObject();
    return kind;
}

// Null means that no gather has run yet, which callers can tell apart from a gather that found
// nothing.
const std::vector<Ref<SlicerComponent>>* SlicerController::SlicerComponents() const {
    return listsCreated ? &slicerComponents : nullptr;
}

const std::vector<Ref<SliceModifier>>* SlicerController::SliceModifiers() const {
    return listsCreated ? &sliceModifiers : nullptr;
}

const std::vector<Ref<SlicerIgnore>>* SlicerController::SlicerIgnores() const {
    return listsCreated ? &slicerIgnores : nullptr;
}

void SlicerController::SafeDestroy(platform::Object& object) {
    platform::World::current().destroy(object);
}

// Takes the Ref by value, so the waiting sequence holds its own handle; the object may be
// destroyed by others before the frame ends, hence the second look.
platform::Sequence SlicerController::LateSafeDestroy(Ref<platform::Object> object) {
    co_await platform::endOfFrame();
    if (platform::Object* target = object.get())
        SafeDestroy(*target);
}

void SlicerController::start() {
    // Runs whatever ShouldUpdateSlice says, and before finalising, which makes permanent whatever
    // result is there at that moment.
    UpdateSlice();
    if (SlicerConfiguration::FinalizeOnStart() && platform::World::current().isPlaying())
        FinalizeSlicing(true);
}

void SlicerController::update() {
    if (ShouldUpdateSlice())
        UpdateSlice();
}

// With RefreshSlicesOnUpdate off, setting forceSliceUpdate buys a single pass, because UpdateSlice
// clears it again.
bool SlicerController::ShouldUpdateSlice() const {
    return SlicerConfiguration::RefreshSlicesOnUpdate() || forceSliceUpdate;
}

void SlicerController::UpdateSlice() {
    forceSliceUpdate = false;
    SliceHash hash = GatherDetails();
    // Offset counts: an outer controller's modifier moves a nested model by writing it.
    HashUtility::AppendHash(sizeHash.Of(Size), slicesHash.Of(Slices), offsetHash.Of(Offset), hash);
    // SourceEdited is asked last, only once the hash has matched, because it walks all records. It
    // catches mesh edits that the hash doesn't cover.
    if (hash == previousHash && SlicerConfiguration::SkipUnmodifiedSlices() && !SourceEdited())
        return;
    Slice();
    Modify();
    // Stored even if there were no bounds and nothing was sliced, so an empty hierarchy also
    // settles into the early return.
    previousHash = hash;
}

SliceHash SlicerController::GatherDetails() {
    if (LastGatherHolds())
        return RepeatGather();
    // Recording starts before anything is read, so that any object changed during the gather makes
    // the recording unusable.
    gatherWatch.StartRecording();
    if (listsCreated) {
        // The old modifiers are set aside for the comparison further down, which disables those
        // that this gather no longer finds.
        std::swap(sliceModifiers, previousSliceModifiers);
        sliceModifiers.clear();
        slicerIgnores.clear();
    }
    listsCreated = true;

    // A slicing component that left this object put its unsliced results back when it was
    // destroyed (see SlicerComponent), so the list is simply read again.
    slicerComponents.clear();
    for (const auto& component : gameObject().components()) {
        if (component->kind().isA(SlicerComponent::staticKind()))
            slicerComponents.emplace_back(static_cast<SlicerComponent*>(component.get()));
    }
    SortCollidersLast();
    GetChildDetails(transform());
    CalculateBounds();

    SliceHash hash;
    // Hashes are appended in list order, and each call also sweeps that component's records.
    // Entries are used without a null check because SortCollidersLast has dropped the destroyed
    // ones.
    for (const Ref<SlicerComponent>& component : slicerComponents)
        HashUtility::AppendHash(component->PostGatherDetails(), hash);
    // A gather that found what the one before it found, and changed nothing on its way, is
    // what every further gather finds until something it reads changes.
    bool settled = hash == componentsHash;
    // Kept without the modifiers' hashes, since RepeatGather appends fresh ones. If two gathers in
    // a row give the same value, the second is settled and the third pass may repeat it.
    componentsHash = hash;
    // The walk over the children records only what lies below, so this object and its ancestors
    // are added here: moving a parent moves every tracked item.
    for (const Transform* t = &transform(); t; t = t->parent())
        gatherWatch.Visited(t->gameObject());
    // Has to follow the sweep, so that the recorded words describe the records that remain.
    WatchComponents();
    for (const Ref<SliceModifier>& modifier : sliceModifiers) {
        if (SliceModifier* live = modifier.get())
            HashUtility::AppendHash(live->GatherDetails(), hash);
    }
    for (const Ref<SliceModifier>& previous : previousSliceModifiers) {
        SliceModifier* modifier = previous.get();
        // A modifier that was moved out of the hierarchy or put below a nested controller is still
        // alive but no longer driven from here, so its effect is switched off.
        if (modifier && !contains(sliceModifiers, modifier))
            modifier->DisableModifier();
    }
    previousSliceModifiers.clear();
    // Comes after the modifiers have run, so an object they changed also prevents reuse.
    gatherWatch.StopRecording(settled);
    return hash;
}

bool SlicerController::LastGatherHolds() {
    if (!gatherWatch.StartVerifying())
        return false;
    // The same walk that recorded the words now compares them, which keeps both sides in the same
    // order.
    WatchComponents();
    return gatherWatch.StopVerifying();
}

// What a gather over unchanged inputs does: the lists, records and complete bounds stay as they
// are, the sliced bounds follow Offset, and the modifiers, whose fields are plain values, are
// asked for their hashes (and recapture) again.
SliceHash SlicerController::RepeatGather() {
    if (completeBounds)
        slicedBounds = CalculateSlicedBounds(*completeBounds);
    // Starting from the stored hash and appending in the same order gives the value a full gather
    // would give, so unchanged modifiers lead to an unchanged hash.
    SliceHash hash = componentsHash;
    for (const Ref<SliceModifier>& modifier : sliceModifiers) {
        if (SliceModifier* live = modifier.get())
            HashUtility::AppendHash(live->GatherDetails(), hash);
    }
    return hash;
}

void SlicerController::WatchComponents() {
    // The count goes first, so that a list that grew or shrank differs from the first word on.
    gatherWatch.Word(slicerComponents.size());
    for (const Ref<SlicerComponent>& entry : slicerComponents) {
        const SlicerComponent* component = entry.get();
        gatherWatch.Reference(component);
        if (component)
            component->Watch(gatherWatch);
    }
}

// Walks the list from its end with a back index, so that every collider slicing component
// ends up behind every other component (the collider slicer reads the mesh slicer's results);
// destroyed entries are dropped and the others get their PreGatherDetails. Components are told
// apart by their kinds, which is much cheaper than a dynamic_cast on every gather.
void SlicerController::SortCollidersLast() {
    // `back` is the last slot not yet holding a collider slicer. With [collider, mesh, other] it
    // stays 2 until i reaches 0; the swap then gives [other, mesh, collider]. What is swapped
    // forward was already visited, so no component gets PreGatherDetails twice.
    int back = static_cast<int>(slicerComponents.size()) - 1;
    for (int i = back; i >= 0; --i) {
        auto at = static_cast<size_t>(i);
        SlicerComponent* component = slicerComponents[at].get();
        if (!component) {
            // Everything behind i moves down by one, including the colliders already placed, so
            // `back` has to move with them.
            slicerComponents.erase(slicerComponents.begin() + i);
            --back;
            continue;
        }
        component->PreGatherDetails();
        if (!component->kind().isA(ColliderSlicerComponent::staticKind()))
            continue;
        if (i != back)
            std::swap(slicerComponents[at], slicerComponents[static_cast<size_t>(back)]);
        --back;
    }
}

void SlicerController::GetChildDetails(Transform& currentTransform) {
    for (size_t i = 0; i < currentTransform.children().size(); ++i) {
        Transform& child = *currentTransform.children()[i];
        GameObject& object = child.gameObject();
        gatherWatch.Visited(object);
        // Modifiers are collected before the two checks below, so one that sits on an ignored
        // object itself still takes part, while those further down do not.
        for (const auto& component : object.components()) {
            if (component->kind().isA(SliceModifier::staticKind()))
                childSliceModifiers.push_back(static_cast<SliceModifier*>(component.get()));
        }
        for (SliceModifier* modifier : childSliceModifiers)
            sliceModifiers.emplace_back(modifier);
        // The buffer is shared by all levels of the recursion and must be empty before descending,
        // or the children would add these modifiers again.
        childSliceModifiers.clear();
        // A nested controller owns its subtree; only its object's modifiers are this one's.
        if (object.getComponent(SlicerController::staticKind()))
            continue;
        // The ignore is remembered for FinalizeSlicing, and its whole subtree is left out.
        if (platform::Component* ignore = object.getComponent(SlicerIgnore::staticKind())) {
            slicerIgnores.emplace_back(static_cast<SlicerIgnore*>(ignore));
            continue;
        }
        // The sorted order matters for each child: the mesh slicer has its record ready before the
        // collider slicer looks at the same object.
        for (const Ref<SlicerComponent>& component : slicerComponents)
            component->GatherDetails(child, transform());
        GetChildDetails(child);
    }
}

void SlicerController::CalculateBounds() {
    // Without bounds from any component this stays empty, and Slice and Modify then do nothing;
    // slicedBounds keeps its old value, which neither of them reads in that case.
    completeBounds.reset();
    for (const Ref<SlicerComponent>& component : slicerComponents)
        completeBounds = BoundsUtility::Encapsulate(completeBounds, component->CalculateBounds());
    if (completeBounds)
        slicedBounds = CalculateSlicedBounds(*completeBounds);
}

// A centre of (0, 2, 0) with an Offset of (0, 1, 0) moves to (0, 3, 0), and Slices scales the
// extents around that new centre.
Aabb SlicerController::CalculateSlicedBounds(const Aabb& defaultBounds) const {
    return {defaultBounds.center + Offset, defaultBounds.extents * Slices};
}

bool SlicerController::SourceEdited() const {
    return std::any_of(slicerComponents.begin(), slicerComponents.end(),
                       [](const Ref<SlicerComponent>& entry) {
                           const SlicerComponent* component = entry.get();
                           // Uses the same conditions as Slice. A component that Slice passes over
                           // would never mark its edited source as done and would force a new
                           // slice on every pass.
                           return component && component->isActiveAndEnabled() &&
                                  component->SlicingEnabled() && component->SourceEdited();
                       });
}

void SlicerController::Slice() {
    if (!completeBounds)
        return;
    for (const Ref<SlicerComponent>& entry : slicerComponents) {
        SlicerComponent* component = entry.get();
        if (component && component->isActiveAndEnabled() && component->SlicingEnabled())
            component->Slice(Size, transform(), *completeBounds, slicedBounds);
    }
}

void SlicerController::Modify() {
    if (!completeBounds)
        return;
    for (const Ref<SliceModifier>& entry : sliceModifiers) {
        SliceModifier* modifier = entry.get();
        // Modifiers have no counterpart to SlicingEnabled here, so they still run when every
        // slicing component is switched off on its own.
        if (modifier && modifier->isActiveAndEnabled())
            modifier->Modify(Size, transform(), *completeBounds, slicedBounds);
    }
}

// Reaches only what the last gather listed. The components' flags are part of their hashes, so the
// next gather yields a new hash and slices again.
void SlicerController::EnableSlicing() {
    for (const Ref<SlicerComponent>& component : slicerComponents) {
        if (component)
            component->EnableSlicing();
    }
    for (const Ref<SliceModifier>& modifier : sliceModifiers) {
        if (modifier)
            modifier->EnableModifier();
    }
}

void SlicerController::DisableSlicing() {
    for (const Ref<SlicerComponent>& component : slicerComponents) {
        if (component)
            component->DisableSlicing();
    }
    for (const Ref<SliceModifier>& modifier : sliceModifiers) {
        if (modifier)
            modifier->DisableModifier();
    }
}

void SlicerController::FinalizeSlicing(bool deferDestroy) {
    // The recorded gather describes components that are about to be removed, so it must not be
    // reused.
    gatherWatch.Forget();
    for (const Ref<SlicerComponent>& component : slicerComponents) {
        if (component)
            component->FinalizeSlicing();
    }
    slicerComponents.clear();
    for (const Ref<SliceModifier>& modifier : sliceModifiers) {
        if (modifier)
            modifier->FinalizeSlicing();
    }
    sliceModifiers.clear();
    for (const Ref<SlicerIgnore>& ignore : slicerIgnores) {
        if (ignore)
            ignore->FinalizeSlicing();
    }
    slicerIgnores.clear();
    // start() asks for the deferred way, so the controller is not destroyed while its own start is
    // still running.
    if (deferDestroy)
        startSequence(LateSafeDestroy(Ref<platform::Object>(this)));
    else
        SafeDestroy(*this);
}

} // namespace slicer
