#pragma once
// The bodies of a body set in the order they were added, filed by the objects they hold (their
// own object and their pieces') and by their homes, so that a change finds the bodies it reaches
// without a pass over all of them, and a body leaves in constant time: its slot empties, and the
// next pass over every body (a step's) closes the gap as it goes.

#include "platform/core/ObjectId.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class PhysicsBody;

class BodyIndex {
public:
    struct Entry {
        std::unique_ptr<PhysicsBody> body;
        /// Where the body sits in the order; slots only ever close up, so the order holds.
        size_t slot = 0;
        /// The keys (keyOf) of the objects the body was filed under as their holder.
        std::vector<uint64_t> held;
    };
    using Position = Entry*;

    BodyIndex();
    ~BodyIndex();
    BodyIndex(const BodyIndex&) = delete;
    BodyIndex& operator=(const BodyIndex&) = delete;

    bool empty() const { return live_ == 0; }
    /// Appends `body`, filed under the objects it holds now and under its home.
    void add(std::unique_ptr<PhysicsBody> body);
    /// Unfiles and destroys the body at `position`.
    void erase(Position position);
    /// Destroys every body, the last added first.
    void clear();
    /// Appends the bodies that hold `id`'s object (on it, or with a piece on it), dead or alive.
    void appendHolders(ObjectId id, std::vector<Position>& out);
    /// Appends the bodies whose home is `id`.
    void appendHomed(ObjectId id, std::vector<Position>& out);
    /// Puts `positions` in the bodies' order, without repeats.
    static void sortUnique(std::vector<Position>& positions);

    /// Calls `visit(PhysicsBody&)` for every body in order, closing the slots of erased bodies
    /// on the way; `visit` adds and erases none.
    template <class Visit>
    void forEach(Visit visit) {
        size_t kept = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].body)
                continue;
            if (kept != i) {
                slots_[kept] = std::move(slots_[i]);
                slots_[i].body = nullptr;
                slots_[kept].entry->slot = kept;
            }
            visit(*slots_[kept].body);
            ++kept;
        }
        slots_.resize(kept);
    }

private:
    struct Slot {
        std::unique_ptr<Entry> entry;
        /// The entry's body, read without going through the entry; null once erased.
        PhysicsBody* body = nullptr;
    };
    struct Filed {
        std::vector<Position> holders;
        std::vector<Position> homed;
    };
    void unfile(uint64_t key, std::vector<Position> Filed::*list, Position position);

    std::vector<Slot> slots_;
    size_t live_ = 0;
    std::unordered_map<uint64_t, Filed> filed_;
};

} // namespace platform
