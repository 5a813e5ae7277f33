#pragma once
// The bodies of a body set in the order they were added, filed by the objects they hold (their
// own object and their pieces') and by their homes, so that a change finds the bodies it reaches
// without a pass over all of them, and a body leaves in constant time.

#include "platform/core/ObjectId.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class PhysicsBody;

class BodyIndex {
public:
    struct Entry {
        std::unique_ptr<PhysicsBody> body;
        /// Counts up as bodies are added: entries() runs in this order.
        uint64_t order = 0;
        /// The keys (keyOf) of the objects the body was filed under as their holder.
        std::vector<uint64_t> held;
    };
    using Entries = std::list<Entry>;
    using Position = Entries::iterator;

    BodyIndex();
    ~BodyIndex();
    BodyIndex(const BodyIndex&) = delete;
    BodyIndex& operator=(const BodyIndex&) = delete;

    const Entries& entries() const { return entries_; }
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
    /// Puts `positions` in the order of entries(), without repeats.
    static void sortUnique(std::vector<Position>& positions);

private:
    struct Filed {
        std::vector<Position> holders;
        std::vector<Position> homed;
    };
    void unfile(uint64_t key, std::vector<Position> Filed::*list, Position position);

    Entries entries_;
    std::unordered_map<uint64_t, Filed> filed_;
    uint64_t nextOrder_ = 0;
};

} // namespace platform
