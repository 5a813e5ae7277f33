/*
 * Copies a tree in passes: gather() lists the objects, makeObject() makes each with its
 * components, and copyFields() fills them in once all exist. The cloner passes itself to each
 * field's copy function, which calls back to translate references. The index of an object in
 * copies_, and of a component in its object, links original and copy. The world stays in loading
 * from build() until finish(), and one cloner serves one build().
 */
#include "platform/scene/SceneCloner.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneError.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

using nlohmann::json;

namespace {

// References travel from the original's field to the copy's as live handles.
json handle(const Object& object) {
    // An object with index 7 and generation 2 becomes {"live": [7, 2]}.
    return {{"live", {object.objectId().index, object.objectId().generation}}};
}

Object* resolve(const json& value) {
    if (value.is_null())
        return nullptr;
    const json& id = value.at("live");
    return ObjectTable::find({id[0].get<uint32_t>(), id[1].get<uint32_t>()});
}

} // namespace

SceneCloner::SceneCloner(World& world, const Assets& assets) : world_(world), assets_(assets) {}

SceneCloner::~SceneCloner() {
    // Closes the loading when finish() was never called or build() was left by another exception,
    // so that each beginLoading() has its endLoading().
    if (loading_)
        world_.endLoading();
}

GameObject* SceneCloner::build(const GameObject& original, Transform* parent) {
    world_.beginLoading();
    loading_ = true;
    try {
        // The tree is taken down before anything is made: the copy may go below the original.
        gather(original, 0);
        // Parents come first in copies_, so a parent's copy exists by the time its children need
        // it. The root's parent index is its own, hence the test by address. copies_ no longer
        // grows here, so the references hold.
        for (Copy& copy : copies_)
            makeObject(copy, &copy == &copies_.front() ? parent
                                                       : &copies_[copy.parent].copy->transform());
        // A separate pass, because a field may refer to an object that comes later in the tree.
        for (const Copy& copy : copies_)
            copyFields(copy);
    } catch (const SceneError&) {
        // The copy is still null if making the root itself failed.
        if (!copies_.empty() && copies_.front().copy)
            world_.destroyImmediate(*copies_.front().copy);
        for (const auto& [from, to] : assetCopies_) {
            // An entry is null when its asset's read() threw after the slot was added.
            if (to)
                world_.destroyImmediate(*to);
        }
        assetCopies_.clear();
        copies_.clear();
        // Cleared first so that the destructor does not end the loading again. Loading ends only
        // after the destruction, so no hooks run for what was made.
        loading_ = false;
        world_.endLoading();
        throw;
    }
    return copies_.front().copy;
}

void SceneCloner::finish() {
    if (!loading_)
        return;
    // Cleared before the hooks run, so that a hook that throws does not make the destructor end
    // the loading twice.
    loading_ = false;
    world_.endLoading();
}

void SceneCloner::gather(const GameObject& original, size_t parent) {
    size_t index = copies_.size();
    indexOf_.emplace(&original, index);
    // Children are given the index, not a reference, since push_back may move the entries. A root
    // with children A and C, and B below A, is listed as root 0, A 1, B 2, C 3, with parents 0, 0,
    // 1, 0.
    copies_.push_back({&original, nullptr, parent, {}});
    for (const Transform* child : original.transform().children())
        gather(child->gameObject(), index);
}

// Components are added in the original's order; a kind that an earlier one required is
// already there and stands for the original's own (as reading a scene does).
void SceneCloner::makeObject(Copy& copy, Transform* parent) {
    const GameObject& original = *copy.original;
    const Transform& transform = original.transform();
    GameObject* object = world_.createObject(original.name(), transform.kind(), parent);
    copy.copy = object;
    // createObject() has already made the transform, so it takes slot 0 and the loop skips the
    // original's.
    copy.components = {&object->transform()};
    object->setActive(original.activeSelf());
    for (const auto& component : original.components()) {
        if (component.get() == &transform)
            continue;
        const ComponentKind& kind = component->kind();
        Component* existing = kind.isOnePerObject() ? object->getComponent(kind) : nullptr;
        bool listed = std::find(copy.components.begin(), copy.components.end(), existing) !=
                      copy.components.end();
        // If adding X also brought in Y, the original's Y finds that one unlisted and takes it
        // over. One already listed stands for another component, so the kind cannot be added again
        // and the copy fails below.
        if (existing && !listed) {
            copy.components.push_back(existing);
            continue;
        }
        Component* added = existing ? nullptr : object->addComponent(kind);
        if (!added)
            throw SceneError(fmt::format("instantiate: object \"{}\": cannot add {}",
                                         original.name(), kind.name()));
        copy.components.push_back(added);
    }
}

void SceneCloner::copyFields(const Copy& copy) {
    object_ = copy.original;
    const auto& originals = copy.original->components();
    // The original's transform is its first component, as the copy's is.
    for (size_t i = 0; i < originals.size(); ++i) {
        const Component& from = *originals[i];
        Component& to = *copy.components[i];
        // Only the disabled state is carried over; an enabled original leaves the copy as it was
        // made.
        if (!from.enabled())
            to.setEnabled(false);
        copyFields(from, to);
    }
}

void SceneCloner::copyFields(const Component& from, Component& to) {
    component_ = &from;
    for (const ComponentKind::Field& field : from.kind().fields()) {
        field_ = &field.name;
        field.copy(from, to, *this);
    }
}

const Object* SceneCloner::mapped(const Object& target) const {
    const auto* component = dynamic_cast<const Component*>(&target);
    // A component is looked up through its object; an asset has no owner and so maps to itself.
    const GameObject* owner =
        component ? &component->gameObject() : dynamic_cast<const GameObject*>(&target);
    auto found = owner ? indexOf_.find(owner) : indexOf_.end();
    if (found == indexOf_.end())
        return &target;
    const Copy& copy = copies_[found->second];
    if (!component)
        return copy.copy;
    const auto& originals = owner->components();
    for (size_t i = 0; i < originals.size(); ++i) {
        // The same position in both lists gives the counterpart, which is why makeObject() must
        // keep the order.
        if (originals[i].get() == component)
            return copy.components[i];
    }
    return &target;
}

Object* SceneCloner::objectCopy(const Object& original) {
    // Going through the table turns the const result into a pointer that may be modified.
    return ObjectTable::find(mapped(original)->objectId());
}

Object* SceneCloner::assetCopy(const Object& original) {
    const Assets::Embedding* embedding =
        assets_.pathOf(original) ? nullptr : assets_.embeddingFor(original);
    if (!embedding)
        return ObjectTable::find(original.objectId());
    auto [entry, added] = assetCopies_.emplace(&original, nullptr);
    // Written and read back only the first time, so two components sharing a run-time mesh also
    // share its copy. The cloner acts as the reader, so bad input ends in fail().
    if (added)
        entry->second = world_.adopt(embedding->read(embedding->write(original), *this));
    return entry->second;
}

json SceneCloner::object(const Object* target) {
    return target ? handle(*objectCopy(*target)) : json(nullptr);
}

json SceneCloner::asset(const Object* target) {
    return target ? handle(*assetCopy(*target)) : json(nullptr);
}

Object* SceneCloner::object(const json& value, const ComponentKind* /*kind*/) {
    // The expected kind plays no part in the lookup; null stays null.
    return resolve(value);
}

Object* SceneCloner::asset(const json& value, std::type_index /*type*/) {
    return resolve(value);
}

void SceneCloner::fail(const std::string& expected) {
    // object_ is the original, so the message names the object being copied. The pointers are
    // tested because they are null until a copy has begun.
    throw SceneError(fmt::format("instantiate: object \"{}\": field \"{}\" of {}: expected {}",
                                 object_ ? object_->name() : std::string(),
                                 field_ ? *field_ : std::string(),
                                 component_ ? component_->kind().name() : std::string(), expected));
}

} // namespace platform
