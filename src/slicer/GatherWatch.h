#pragma once
// What lets a controller's update skip its gather when nothing that gather reads has changed.
// A quiet gather (one during which no engine object was created or changed, see
// Object::markChanged) records the scene objects it visited, and the slicing components
// describe their switches, records and the meshes, materials and textures these lead to in a
// list of words. A later update may reuse that gather's result while every recorded object is
// alive with a change stamp no newer than the gather, and the components describe themselves
// with the same words again.

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace slicer {

class GatherWatch {
public:
    /// Drops what was recorded and records from now on.
    void StartRecording();
    /// Ends a recording; the result may be reused only when `reusable` is true and no engine
    /// object was created or changed since StartRecording.
    void StopRecording(bool reusable);
    /// Forgets the recorded gather, so that the next update gathers in full.
    void Forget() { armed = false; }

    /// While recording: `object` is one whose own state the gather read (a visited scene
    /// object, or one of its ancestors). Not described again when verifying.
    void Visited(const platform::Object& object);

    /// Starts comparing the components' words with the recorded ones; false (and nothing to
    /// compare) when there is no reusable gather or a visited object changed since.
    bool StartVerifying();
    /// Ends the comparison: true when every word matched and none was missing.
    bool StopVerifying();

    /// Records or compares a word of a component's description.
    void Word(uint64_t word);
    /// Records or compares the bits of a plain value without padding.
    template <class T>
    void Bits(const T& value);
    /// Records or compares which object this is (none included); when verifying, the object
    /// must also not have changed since the recorded gather.
    void Reference(const platform::Object* object);

private:
    enum class Mode { Idle, Recording, Verifying };

    Mode mode = Mode::Idle;
    bool armed = false;
    bool matches = true;
    uint64_t changeCount = 0;
    size_t cursor = 0;
    std::vector<platform::Ref<const platform::Object>> visited;
    std::vector<uint64_t> words;
};

// Word and Reference run a few dozen times per update, so they are defined here to inline.
inline void GatherWatch::Word(uint64_t word) {
    if (mode == Mode::Recording) {
        words.push_back(word);
    } else if (mode == Mode::Verifying) {
        matches = matches && cursor < words.size() && words[cursor] == word;
        ++cursor;
    }
}

inline void GatherWatch::Reference(const platform::Object* object) {
    platform::ObjectId id = object ? object->objectId() : platform::ObjectId{};
    Word(uint64_t{id.index} << 32 | id.generation);
    if (mode == Mode::Verifying && object && object->changeStamp() > changeCount)
        matches = false;
}

template <class T>
void GatherWatch::Bits(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t at = 0; at < sizeof(T); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + at, sizeof(T) - at < sizeof word ? sizeof(T) - at : sizeof word);
        Word(word);
    }
}

} // namespace slicer
