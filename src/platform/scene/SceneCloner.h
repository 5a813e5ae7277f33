#pragma once
// Copies an object tree (instantiate) object by object and field by field, as writing it in the
// scene format and reading it back would, without the document in between: references into the
// tree go to the copies, references out of it stay, and run-time assets that the scene format
// embeds (meshes) are copied once per tree. Creation hooks run only in finish(); on a fault
// everything made so far is destroyed without hooks and SceneError says where.

#include "platform/core/FieldCopy.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Assets;
class GameObject;
class Transform;
class World;

class SceneCloner : private FieldCopier {
public:
    SceneCloner(World& world, const Assets& assets);
    ~SceneCloner() override;
    SceneCloner(const SceneCloner&) = delete;
    SceneCloner& operator=(const SceneCloner&) = delete;

    /// Makes the copy of `original` and everything below it under `parent`, at the original's
    /// local pose. Throws SceneError and leaves nothing behind when a field cannot be copied.
    GameObject* build(const GameObject& original, Transform* parent);
    /// Runs the creation and enable hooks of what build() made.
    void finish();

private:
    struct Copy {
        const GameObject* original;
        GameObject* copy;
        /// The index of the parent's entry (the root's is its own, 0).
        size_t parent;
        // The copy's components in the order of the original's, the transform first.
        std::vector<Component*> components;
    };

    /// Lists `original` and everything below it, parents before children.
    void gather(const GameObject& original, size_t parent);
    void makeObject(Copy& copy, Transform* parent);
    void copyFields(const Copy& copy);
    void copyFields(const Component& from, Component& to);
    /// The copy of `target` when it is in the tree, else `target` itself.
    const Object* mapped(const Object& target) const;

    Object* objectCopy(const Object& original) override;
    Object* assetCopy(const Object& original) override;
    nlohmann::json object(const Object* target) override;
    nlohmann::json asset(const Object* target) override;
    Object* object(const nlohmann::json& value, const ComponentKind* kind) override;
    Object* asset(const nlohmann::json& value, std::type_index type) override;
    [[noreturn]] void fail(const std::string& expected) override;

    World& world_;
    const Assets& assets_;
    bool loading_ = false;
    std::vector<Copy> copies_;
    std::unordered_map<const GameObject*, size_t> indexOf_;
    std::map<const Object*, Object*> assetCopies_;
    // Where a field is being copied, for the message of a fault.
    const GameObject* object_ = nullptr;
    const Component* component_ = nullptr;
    const std::string* field_ = nullptr;
};

} // namespace platform
