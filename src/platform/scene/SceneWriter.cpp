/*
 * Turns object trees into the JSON that SceneReader accepts, in two passes. assignIds() first
 * numbers every object, then writeObject() writes them, with each field calling back into object()
 * or asset() for its references. Those calls look up the ids and collect embedded assets along the
 * way.
 */
#include "platform/scene/SceneWriter.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"

#include <utility>

namespace platform {

using nlohmann::json;

// Starts from empty state, so one writer can be used for several scenes and the ids begin at "1"
// each time.
json SceneWriter::write(const std::vector<const GameObject*>& roots) {
    ids_.clear();
    assetIds_.clear();
    embedded_ = json::array();
    for (const GameObject* root : roots)
        assignIds(*root);
    json objects = json::array();
    for (const GameObject* root : roots)
        objects.push_back(writeObject(*root));
    json scene = {{"objects", std::move(objects)}};
    // Can only be decided now, because writing the objects is what fills embedded_.
    if (!embedded_.empty())
        scene["assets"] = std::move(embedded_);
    return scene;
}

void SceneWriter::assignIds(const GameObject& object) {
    // The right side of an assignment is evaluated first, so the size does not count this object
    // yet and the first one gets "1".
    ids_[&object] = std::to_string(ids_.size() + 1);
    for (const Transform* child : object.transform().children())
        assignIds(child->gameObject());
}

json SceneWriter::writeObject(const GameObject& object) {
    json j;
    j["id"] = ids_.at(&object);
    j["name"] = object.name();
    j["active"] = object.activeSelf();
    json transform = json::object();
    const Transform& t = object.transform();
    // The plain kind is left out, as the reader assumes it when "type" is missing.
    if (&t.kind() != &Transform::staticKind())
        transform["type"] = t.kind().name();
    for (const ComponentKind::Field& field : t.kind().fields())
        transform[field.name] = field.write(t, *this);
    j["transform"] = std::move(transform);
    json components = json::array();
    for (const auto& component : object.components()) {
        // Already written under "transform"; the reader refuses a transform among the components.
        if (component.get() == &t)
            continue;
        json c;
        c["type"] = component->kind().name();
        if (!component->enabled())
            c["enabled"] = false;
        for (const ComponentKind::Field& field : component->kind().fields())
            c[field.name] = field.write(*component, *this);
        components.push_back(std::move(c));
    }
    if (!components.empty())
        j["components"] = std::move(components);
    json children = json::array();
    for (const Transform* child : t.children())
        children.push_back(writeObject(child->gameObject()));
    if (!children.empty())
        j["children"] = std::move(children);
    return j;
}

json SceneWriter::object(const Object* target) {
    if (!target)
        return nullptr;
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* owner =
        component ? &component->gameObject() : dynamic_cast<const GameObject*>(target);
    // A target outside the written trees has no id here and becomes null.
    auto id = ids_.find(owner);
    if (id == ids_.end())
        return nullptr;
    json ref = {{"ref", id->second}};
    if (!component)
        return ref;
    ref["component"] = component->kind().name();
    // Counts the earlier components that the reader's search would also match. For A, B, A the
    // second A gets index 1, and for the first the key is omitted, which the reader takes as 0.
    int index = 0;
    for (const auto& other : owner->components()) {
        if (other.get() == component)
            break;
        if (other->kind().isA(component->kind()))
            ++index;
    }
    if (index > 0)
        ref["index"] = index;
    return ref;
}

json SceneWriter::asset(const Object* target) {
    if (!target)
        return nullptr;
    if (const std::string* path = assets_.pathOf(*target))
        return *path;
    if (const Assets::Embedding* embedding = assets_.embeddingFor(*target))
        return embed(*target, *embedding);
    return nullptr;
}

json SceneWriter::embed(const Object& asset, const Assets::Embedding& embedding) {
    // An asset met before keeps its id and is not written again.
    auto [entry, added] = assetIds_.emplace(&asset, std::to_string(assetIds_.size() + 1));
    if (added)
        embedded_.push_back(
            {{"id", entry->second}, {"type", embedding.name}, {"data", embedding.write(asset)}});
    return {{"asset", entry->second}};
}

} // namespace platform
