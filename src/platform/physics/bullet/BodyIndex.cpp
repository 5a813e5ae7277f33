/*
 * Keeps bodies in three linked tables: slots hold the order, entries own the bodies, and filings
 * tie entries to object ids. Each filing is a link in two lists at once, its object's, linked both
 * ways, and its body's, linked forwards. Adding a body threads its filings into both; erasing one
 * walks the body's list to take each filing out of its object's.
 */
#include "platform/physics/bullet/BodyIndex.h"

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>

namespace platform {

namespace {

// A free place in `table` (the one freed last), else a new one at its end.
template <class T>
uint32_t takePlace(std::vector<T>& table, std::vector<uint32_t>& free) {
    if (free.empty()) {
        table.emplace_back();
        return static_cast<uint32_t>(table.size() - 1);
    }
    // A reused place keeps its old contents, so the caller must set what matters.
    uint32_t place = free.back();
    free.pop_back();
    return place;
}

} // namespace

BodyIndex::BodyIndex() = default;

BodyIndex::~BodyIndex() {
    clear(nullptr, nullptr);
}

void BodyIndex::add(std::unique_ptr<PhysicsBody> body) {
    std::vector<GameObject*> held;
    body->heldObjects(held);
    std::sort(held.begin(), held.end());
    // Several pieces may share an object; one filing for each object keeps lookups free of repeats
    // from this list.
    held.erase(std::unique(held.begin(), held.end()), held.end());
    ObjectId home = body->home();
    Position position = takePlace(entries_, freeEntries_);
    Entry& entry = entries_[position];
    entry.slot = slots_.size();
    slots_.push_back({position, body.get()});
    entry.body = std::move(body);
    ++live_;
    for (const GameObject* object : held)
        file(object->objectId(), position, false);
    file(home, position, true);
}

void BodyIndex::file(ObjectId id, Position entry, bool homed) {
    uint32_t filing = takePlace(filings_, freeFilings_);
    if (id.index >= heads_.size())
        heads_.resize(id.index + 1);
    // Taken only after the resize, which may move the table and leave the reference dangling.
    Heads& heads = heads_[id.index];
    uint32_t& first = homed ? heads.homed : heads.holders;
    // The new filing goes to the front of both lists, so filing takes the same time however long
    // they are.
    filings_[filing] = Filing{id, entry, homed, none, first, entries_[entry].firstFiling};
    if (first != none)
        filings_[first].previous = filing;
    first = filing;
    entries_[entry].firstFiling = filing;
}

void BodyIndex::erase(Position position) {
    Entry& entry = entries_[position];
    for (uint32_t filing = entry.firstFiling; filing != none;) {
        // Read before unfile() gives the place up for reuse.
        uint32_t next = filings_[filing].nextOfBody;
        unfile(filing);
        filing = next;
    }
    entry.firstFiling = none;
    slots_[entry.slot] = Slot{};
    // Held until the function returns, so the body is destroyed once no slot or filing refers to
    // it.
    std::unique_ptr<PhysicsBody> body = std::move(entry.body);
    freeEntries_.push_back(position);
    --live_;
}

uint32_t& BodyIndex::head(const Filing& filing) {
    Heads& heads = heads_[filing.id.index];
    return filing.homed ? heads.homed : heads.holders;
}

void BodyIndex::unfile(uint32_t filing) {
    // The body's own list is left unmended: erase() drops it whole.
    const Filing& unfiled = filings_[filing];
    if (unfiled.previous != none)
        filings_[unfiled.previous].next = unfiled.next;
    else
        head(unfiled) = unfiled.next;
    if (unfiled.next != none)
        filings_[unfiled.next].previous = unfiled.previous;
    freeFilings_.push_back(filing);
}

void BodyIndex::clear(void (*release)(PhysicsBody&), void (*ahead)(PhysicsBody&, int)) {
    // Slots already emptied by erase() are just popped; filings are not unlinked one by one, since
    // their tables are cleared together below.
    while (!slots_.empty()) {
        if (ahead)
            askAhead(ahead);
        if (PhysicsBody* body = slots_.back().body) {
            if (release)
                release(*body);
            entries_[slots_.back().entry].body.reset();
        }
        slots_.pop_back();
    }
    entries_.clear();
    filings_.clear();
    heads_.clear();
    freeEntries_.clear();
    freeFilings_.clear();
    live_ = 0;
}

void BodyIndex::askAhead(void (*ahead)(PhysicsBody&, int)) const {
    for (int stage = 0; stage < aheadStages; ++stage) {
        // Stages 0 to 3 look 32, 24, 16 and 8 slots ahead: with 40 slots, stage 0 asks for slot 7.
        size_t distance = stageDistance * static_cast<size_t>(aheadStages - stage);
        PhysicsBody* later =
            slots_.size() > distance ? slots_[slots_.size() - 1 - distance].body : nullptr;
        if (later)
            ahead(*later, stage);
    }
}

void BodyIndex::append(uint32_t first, ObjectId id, std::vector<Position>& out) const {
    for (uint32_t filing = first; filing != none; filing = filings_[filing].next) {
        if (filings_[filing].id == id)
            out.push_back(filings_[filing].entry);
    }
}

void BodyIndex::appendHolders(ObjectId id, std::vector<Position>& out) const {
    // An index past the table was never filed under, so nothing is appended.
    if (id.index < heads_.size())
        append(heads_[id.index].holders, id, out);
}

void BodyIndex::appendHomed(ObjectId id, std::vector<Position>& out) const {
    if (id.index < heads_.size())
        append(heads_[id.index].homed, id, out);
}

void BodyIndex::sortUnique(std::vector<Position>& positions) const {
    auto before = [this](Position a, Position b) {
        // Compares slots, not positions, because a reused position may be a low number for a body
        // added late. The positions must be of bodies still in the index.
        return entries_[a].slot < entries_[b].slot;
    };
    std::sort(positions.begin(), positions.end(), before);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

} // namespace platform
