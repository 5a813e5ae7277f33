/*
 * Drives the life of scene objects and their components: awake and enable on activation, then
 * start, then the per-frame hooks in execution order. New components gather in waiting lists and
 * join the update list only in beginFrame(), while doomed ones are replaced by null, so a pass in
 * progress can keep walking by index. During a load, activation is put off until the outermost
 * endLoading(). A frame opens with beginFrame(), which advances time, and closes with endFrame(),
 * which resumes the last sequences and then flushes queued destruction.
 */
#include "platform/core/World.h"

#include "platform/core/ComponentKind.h"

#include <algorithm>
#include <cassert>

namespace platform {

World::World(Log& log, uint32_t seed, bool playing)
    : random_(seed), log_(log), destruction_(*this), playing_(playing) {}

World::~World() {
    destroyEverything();
}

void World::destroyEverything() {
    // Kept objects go too; hooks still run, in reverse order of the roots. All roots are marked
    // and released as one batch, so that the frame lists are swept once and not once per root;
    // roots that the hooks make go in the next round.
    while (!roots_.empty()) {
        // A copy, because hooks run by the batch may add to roots_.
        std::vector<GameObject*> roots = roots_;
        destruction_.destroyAll(roots, {});
    }
    // Run-time assets queued for destruction (by those hooks too) would otherwise outlive the
    // world in the object table; their delays no longer matter.
    destruction_.flushAll();
    destruction_.destroyAll({}, sceneAssets_);
    sceneAssets_.clear();
}

// ---- objects ----

GameObject* World::createObject(std::string name, Transform* parent) {
    return createObject(std::move(name), Transform::staticKind(), parent);
}

GameObject* World::createObject(std::string name, const ComponentKind& transformKind,
                                Transform* parent) {
    GameObject* object =
        ObjectTable::adopt(std::make_unique<GameObject>(std::move(name), transformKind));
    componentAdded(object->transform());
    if (parent) {
        // Linked directly and not through setParent(): the new object has no world pose to
        // preserve and is not in roots_ yet.
        object->transform_->parent_ = parent;
        object->transform_->dropWorldPose();
        parent->children_.push_back(object->transform_);
        parent->gameObject().markChanged();
        // Copied without running hooks; components added later under an inactive parent stay
        // asleep until it is activated.
        object->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(object);
    }
    return object;
}

void World::componentAdded(Component& component) {
    component.creationOrder_ = nextCreationOrder_++;
    bool isTransform = &component == &component.gameObject().transform();
    if (!isTransform) {
        // Only components with a per-frame hook of their own join the passes.
        if (component.kind().updates())
            newComponents_.push_back(&component);
        // Joined even by components without per-frame hooks, since they too get a start().
        notStarted_.push_back(&component);
    }
    if (loading_ > 0) {
        awaitingLoad_.push_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy())
        activateComponent(component);
}

void World::activateComponent(Component& component) {
    // Components still being loaded are activated when the load ends.
    if (loading_ > 0 && !component.awoken_)
        return;
    if (!component.awoken_) {
        // Set before the call, so that awake() switching its own object off and on does not run it
        // a second time.
        component.awoken_ = true;
        component.awake();
    }
    // awake() may have disabled or deactivated it.
    if (component.enabled_ && !component.enableDelivered_ &&
        component.gameObject().activeInHierarchy() && !component.destroying_) {
        component.enableDelivered_ = true;
        component.onEnable();
    }
}

void World::deactivateComponent(Component& component) {
    // Pairs the hooks: a component disabled during its awake() never got onEnable(), so it gets no
    // onDisable() either.
    if (!component.enableDelivered_)
        return;
    component.enableDelivered_ = false;
    component.onDisable();
}

void World::objectActivationChanged(GameObject& object) {
    const Transform* parent = object.transform().parent();
    bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Ends the walk where nothing changes: a child switched off itself stays inactive when its
    // parent is activated, and its subtree is not visited.
    if (active == object.activeInHierarchy_)
        return;
    // Set before the hooks run, because activateComponent() tests it.
    object.activeInHierarchy_ = active;
    if (loading_ == 0) {
        // Copy: hooks may add components.
        std::vector<Component*> components;
        for (const auto& c : object.components_)
            components.push_back(c.get());
        for (Component* c : components) {
            if (active)
                activateComponent(*c);
            else
                deactivateComponent(*c);
        }
    }
    // Also a copy, since hooks may re-parent or add children during the walk.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        objectActivationChanged(child->gameObject());
    // Comes after the onDisable() hooks, so sequences they started on these objects are stopped as
    // well.
    if (!active)
        sequences_.stopInactive();
}

// Compares the list with the object's present parent, so repeated calls do no harm. A new root
// goes to the end.
void World::rootsChanged(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    bool isRoot = object.transform().parent() == nullptr;
    if (isRoot && it == roots_.end())
        roots_.push_back(&object);
    else if (!isRoot && it != roots_.end())
        roots_.erase(it);
}

void World::forgetDoomedRoots() {
    std::erase_if(roots_, [](const GameObject* root) { return root->destroying_; });
}

void World::keepAcrossLoads(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        // Only roots are checked for kept_ in sceneContents(), so a child must become a root
        // first; its world pose stays as it was.
        if (gameObject->transform().parent())
            gameObject->transform().setParent(nullptr);
        gameObject->kept_ = true;
        return;
    }
    std::erase(sceneAssets_, object.objectId());
}

GameObject* World::find(std::string_view name) const {
    std::vector<const Transform*> pending;
    for (const GameObject* root : roots_)
        pending.push_back(&root->transform());
    // Breadth first, so a match nearer the roots wins over a deeper one. The list grows while it
    // is read, hence the index.
    for (size_t i = 0; i < pending.size(); ++i) {
        const GameObject& object = pending[i]->gameObject();
        // Skips the whole subtree, as nothing below an inactive object is active.
        if (!object.activeInHierarchy())
            continue;
        if (object.name() == name)
            return const_cast<GameObject*>(&object);
        for (const Transform* child : pending[i]->children())
            pending.push_back(child);
    }
    return nullptr;
}

// ---- destruction ----

void World::destroy(Object& object, float delaySeconds) {
    // Measured in scaled time: a delay of 1.5 at time 12 is due at 13.5, and a time scale of 0
    // holds it back.
    double due = delaySeconds > 0.0f ? time_.time() + delaySeconds : 0.0;
    destruction_.destroy(object, due);
}

void World::destroyImmediate(Object& object) {
    destruction_.destroyImmediate(object);
}

// A snapshot: roots and assets added afterwards are not in it, so a new scene can be built before
// destroyScene() removes the old one. The root pointers must still be alive then.
World::SceneContents World::sceneContents() const {
    SceneContents contents;
    for (GameObject* root : roots_) {
        if (!root->kept_)
            contents.roots.push_back(root);
    }
    contents.assets = sceneAssets_;
    return contents;
}

void World::destroyScene(const SceneContents& contents) {
    destruction_.destroyAll(contents.roots, contents.assets);
    // Not cleared outright, because assets added since the snapshot may be listed too; only ids
    // that no longer resolve go.
    std::erase_if(sceneAssets_, [](ObjectId id) { return !ObjectTable::find(id); });
}

void World::addSceneAsset(ObjectId id) {
    if (sceneAssets_.size() >= sceneAssetsPruneAt_) {
        std::erase_if(sceneAssets_, [](ObjectId stale) { return !ObjectTable::find(stale); });
        // Doubling keeps the sweeps rare: with 100 live assets left, the next one comes at 200
        // entries.
        sceneAssetsPruneAt_ = std::max<size_t>(64, 2 * sceneAssets_.size());
    }
    sceneAssets_.push_back(id);
}

void World::forgetDoomedComponents() {
    auto drop = [](std::vector<Component*>& list) {
        bool dropped = false;
        for (Component*& entry : list) {
            if (entry && entry->destroying_) {
                // Nulled and not erased, since runHook() or runStarts() may be partway through the
                // list and erasing would shift entries past its index.
                entry = nullptr;
                dropped = true;
            }
        }
        return dropped;
    };
    if (drop(updateList_))
        updateListHasGaps_ = true;
    drop(newComponents_);
    drop(notStarted_);
    drop(awaitingLoad_);
}

// ---- loading ----

void World::endLoading() {
    --loading_;
    assert(loading_ >= 0);
    // Loads may nest; only the outermost one activates what was gathered.
    if (loading_ > 0)
        return;
    std::vector<Component*> waiting = std::move(awaitingLoad_);
    awaitingLoad_.clear();
    for (Component* component : waiting) {
        // An inactive component is not lost: objectActivationChanged() awakens it once its object
        // becomes active.
        if (component && component->gameObject().activeInHierarchy())
            activateComponent(*component);
    }
}

// ---- frame ----

void World::beginFrame(float dt) {
    time_.beginFrame(dt);
    mergeNewComponents();
}

void World::mergeNewComponents() {
    if (updateListHasGaps_) {
        std::erase(updateList_, nullptr);
        updateListHasGaps_ = false;
    }
    // Nulls must go before sorting, because the comparison dereferences both entries.
    std::erase(newComponents_, nullptr);
    if (newComponents_.empty())
        return;
    auto before = [](const Component* a, const Component* b) {
        int orderA = a->kind().executionOrder();
        int orderB = b->kind().executionOrder();
        // Creation order breaks ties, so the result is fully determined although std::sort is not
        // stable.
        return orderA != orderB ? orderA < orderB : a->creationOrder_ < b->creationOrder_;
    };
    std::sort(newComponents_.begin(), newComponents_.end(), before);
    size_t middle = updateList_.size();
    updateList_.insert(updateList_.end(), newComponents_.begin(), newComponents_.end());
    // Both halves are already sorted, so a merge is enough: orders -10, 0, 5 and 0, 3 become -10,
    // 0, 0, 3, 5, with the older 0 first.
    std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<ptrdiff_t>(middle),
                       updateList_.end(), before);
    newComponents_.clear();
}

void World::runStarts() {
    // start() may add components; they join this list and start now if they are ready.
    for (size_t i = 0; i < notStarted_.size(); ++i) {
        Component* component = notStarted_[i];
        // Components that are not ready keep their entry and are tried again on the next call.
        if (!component || !component->awoken_ || !component->isActiveAndEnabled())
            continue;
        // Cleared before start(), which may append to the list or destroy the component.
        notStarted_[i] = nullptr;
        component->started_ = true;
        component->start();
    }
    std::erase(notStarted_, nullptr);
}

template <class Hook>
void World::runHook(Hook hook) {
    // Components added during the pass wait in newComponents_, so the list keeps its size.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* component = updateList_[i];
        // started_ keeps the per-frame hooks from running ahead of start(), even for a component
        // that has joined the list.
        if (component && component->started_ && component->isActiveAndEnabled())
            hook(*component);
    }
}

void World::beginFixedStep() {
    // Stays set until endFixedStep(), so deltaTime() gives the fixed step to everything run in
    // between.
    time_.inFixedStep_ = true;
    runHook([](Component& component) { component.fixedUpdate(); });
}

void World::endFixedStep() {
    time_.inFixedStep_ = false;
}

void World::runUpdates() {
    runHook([](Component& component) { component.update(); });
}

void World::resumeFrameWaits() {
    // Scaled time is passed, so waits for seconds stand still while the time scale is 0;
    // next-frame waits go on.
    sequences_.resumeFrameWaits(time_.time(), time_.frameCount());
}

void World::endFrame() {
    // Resumed before the flush, so these sequences run before this frame's queued destruction is
    // carried out.
    sequences_.resumeEndOfFrameWaits();
    destruction_.flush(time_.time());
}

} // namespace platform
