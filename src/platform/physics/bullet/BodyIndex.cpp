#include "platform/physics/bullet/BodyIndex.h"

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/ObjectKey.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>
#include <cassert>

namespace platform {

BodyIndex::BodyIndex() = default;

BodyIndex::~BodyIndex() {
    clear();
}

void BodyIndex::add(std::unique_ptr<PhysicsBody> body) {
    std::vector<GameObject*> objects;
    body->heldObjects(objects);
    std::vector<uint64_t> held;
    held.reserve(objects.size());
    for (const GameObject* object : objects)
        held.push_back(keyOf(object->objectId()));
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    uint64_t home = keyOf(body->home());
    PhysicsBody* raw = body.get();
    auto entry = std::make_unique<Entry>(Entry{std::move(body), slots_.size(), std::move(held)});
    Position position = entry.get();
    slots_.push_back({std::move(entry), raw});
    ++live_;
    for (uint64_t key : position->held)
        filed_[key].holders.push_back(position);
    filed_[home].homed.push_back(position);
}

void BodyIndex::erase(Position position) {
    for (uint64_t key : position->held)
        unfile(key, &Filed::holders, position);
    unfile(keyOf(position->body->home()), &Filed::homed, position);
    slots_[position->slot] = Slot{};
    --live_;
}

void BodyIndex::unfile(uint64_t key, std::vector<Position> Filed::*list, Position position) {
    auto found = filed_.find(key);
    assert(found != filed_.end());
    std::vector<Position>& positions = found->second.*list;
    auto it = std::find(positions.begin(), positions.end(), position);
    assert(it != positions.end());
    *it = positions.back();
    positions.pop_back();
    if (found->second.holders.empty() && found->second.homed.empty())
        filed_.erase(found);
}

void BodyIndex::clear() {
    filed_.clear();
    while (!slots_.empty())
        slots_.pop_back();
    live_ = 0;
}

void BodyIndex::appendHolders(ObjectId id, std::vector<Position>& out) {
    auto found = filed_.find(keyOf(id));
    if (found != filed_.end())
        out.insert(out.end(), found->second.holders.begin(), found->second.holders.end());
}

void BodyIndex::appendHomed(ObjectId id, std::vector<Position>& out) {
    auto found = filed_.find(keyOf(id));
    if (found != filed_.end())
        out.insert(out.end(), found->second.homed.begin(), found->second.homed.end());
}

void BodyIndex::sortUnique(std::vector<Position>& positions) {
    auto before = [](Position a, Position b) {
        return a->slot < b->slot;
    };
    std::sort(positions.begin(), positions.end(), before);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

} // namespace platform
