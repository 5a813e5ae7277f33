/*
 * Records a gather as visited objects and a list of words, then checks a later update against
 * both, the objects first because they can rule out reuse early.
 */
#include "slicer/GatherWatch.h"

namespace slicer {

void GatherWatch::StartRecording() {
    mode = Mode::Recording;
    armed = false;
    visited.clear();
    words.clear();
    changeCount = platform::Object::changeCount();
}

void GatherWatch::StopRecording(bool reusable) {
    mode = Mode::Idle;
    // An object change during the recording moves the count, so that gather is not reused.
    armed = reusable && platform::Object::changeCount() == changeCount;
}

void GatherWatch::Visited(const platform::Object& object) {
    if (mode == Mode::Recording)
        visited.emplace_back(&object);
}

bool GatherWatch::StartVerifying() {
    if (!armed)
        return false;
    for (const platform::Ref<const platform::Object>& entry : visited) {
        const platform::Object* object = entry.get();
        if (!object || object->changeStamp() > changeCount)
            return false;
    }
    mode = Mode::Verifying;
    matches = true;
    cursor = 0;
    return true;
}

bool GatherWatch::StopVerifying() {
    mode = Mode::Idle;
    // Catches missing words: 9 matches against 10 recorded leave the cursor at 9.
    return matches && cursor == words.size();
}

} // namespace slicer
