#pragma once
// The bodies of a body set in the order they were added, filed by the objects they hold (their
// own object and their pieces') and by their homes, so that a change finds the bodies it reaches
// without a pass over all of them, and a body leaves in constant time: its slot empties, and the
// next pass over every body (a step's) closes the gap as it goes. Entries and filings lie in
// tables side by side, indexed by number, so that filing a body allocates nothing once the
// tables have grown, and clearing thousands of bodies frees a few tables rather than thousands
// of small blocks.

#include "platform/core/ObjectId.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PhysicsBody;

class BodyIndex {
public:
    /// Names a body while it stays in the index; another body may take the number after.
    using Position = uint32_t;

    BodyIndex();
    ~BodyIndex();
    BodyIndex(const BodyIndex&) = delete;
    BodyIndex& operator=(const BodyIndex&) = delete;

    bool empty() const { return live_ == 0; }
    /// Appends `body`, filed under the objects it holds now and under its home.
    void add(std::unique_ptr<PhysicsBody> body);
    /// Unfiles and destroys the body at `position`.
    void erase(Position position);
    /// Destroys every body, the last added first, each just after `release` (when given) was
    /// called on it: whatever goes with a body goes while its memory is at hand. `ahead` (when
    /// given) is called on each body in four stages (0 to 3) before its turn, the first 32 bodies
    /// ahead and each next one 8 bodies later, to ask for the memory its release reads: each
    /// stage may read what the one before asked for, so that a chain of dependent reads overlaps
    /// with other bodies' instead of stalling.
    void clear(void (*release)(PhysicsBody&), void (*ahead)(PhysicsBody&, int));
    PhysicsBody& body(Position position) const { return *entries_[position].body; }
    /// Appends the bodies that hold `id`'s object (on it, or with a piece on it), dead or alive.
    void appendHolders(ObjectId id, std::vector<Position>& out) const;
    /// Appends the bodies whose home is `id`.
    void appendHomed(ObjectId id, std::vector<Position>& out) const;
    /// Puts `positions` in the bodies' order, without repeats.
    void sortUnique(std::vector<Position>& positions) const;

    /// Calls `visit(PhysicsBody&)` for every body in order, closing the slots of erased bodies
    /// on the way; `visit` adds and erases none.
    template <class Visit>
    void forEach(Visit visit) {
        size_t kept = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].body)
                continue;
            if (kept != i) {
                slots_[kept] = slots_[i];
                entries_[slots_[kept].entry].slot = kept;
            }
            visit(*slots_[kept].body);
            ++kept;
        }
        slots_.resize(kept);
    }

private:
    static constexpr uint32_t none = UINT32_MAX;
    /// clear()'s stages of `ahead`, and how many bodies apart they come.
    static constexpr int aheadStages = 4;
    static constexpr size_t stageDistance = 8;

    struct Entry {
        std::unique_ptr<PhysicsBody> body;
        /// Where the body sits in the order; slots only ever close up, so the order holds.
        size_t slot = 0;
        /// The first of the body's filings.
        uint32_t firstFiling = none;
    };
    struct Slot {
        Position entry = 0;
        /// The entry's body, read without going through the entry; null once erased.
        PhysicsBody* body = nullptr;
    };
    /// A body filed under one object, as one of its holders or homed bodies: a link in the list
    /// of the object's slot index (ids of other generations of that slot may share it) and in
    /// the body's own list.
    struct Filing {
        ObjectId id;
        Position entry = 0;
        bool homed = false;
        uint32_t previous = none;
        uint32_t next = none;
        uint32_t nextOfBody = none;
    };
    /// The first holder and the first homed body filed under an object slot index.
    struct Heads {
        uint32_t holders = none;
        uint32_t homed = none;
    };

    void file(ObjectId id, Position entry, bool homed);
    /// Takes `filing` out of its object's list and frees it.
    void unfile(uint32_t filing);
    uint32_t& head(const Filing& filing);
    /// clear()'s calls of `ahead` on the bodies some places before the last.
    void askAhead(void (*ahead)(PhysicsBody&, int)) const;
    void append(uint32_t first, ObjectId id, std::vector<Position>& out) const;

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<Filing> filings_;
    std::vector<Heads> heads_;
    /// Entries and filings free for reuse.
    std::vector<Position> freeEntries_;
    std::vector<uint32_t> freeFilings_;
    size_t live_ = 0;
};

} // namespace platform
