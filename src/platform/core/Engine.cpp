/*
 * Runs the game frame by frame and manages the life of scene objects from creation through
 * activation, start and update to destruction. New components wait in newComponents_ and
 * notStarted_ until the next step() merges and starts them, while those made during a load also
 * wait in awaitingLoad_ for their creation hooks. Destruction marks first and frees later, with
 * marking_ holding back the freeing until the outermost pass ends. Scene changes and copies both
 * build objects through a SceneReader, whose finish() must come last. The frame lists are walked
 * by index and may hold null entries, so code that touches them has to expect both.
 */
#include "platform/core/Engine.h"

#include "platform/core/ComponentKind.h"
#include "platform/physics/Physics.h"
#include "platform/scene/JsonFile.h"
#include "platform/scene/PlatformKinds.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneWriter.h"
#include "platform/sdk/JsonLinesAnalytics.h"
#include "platform/sdk/LoggedSocialSdk.h"
#include "platform/sdk/SdlHaptics.h"
#include "platform/store/PrefsStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

// The members are initialised in the order the class declares them, so options_ is ready for those
// that read it, and log_ and dataDirectory_ for the services that take them. If one of them
// throws, current_ has not been set yet.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed), assets_(options_.assetsDir),
      physics_(std::make_unique<Physics>()),
      build_(BuildList::read(options_.assetsDir / "build.json")), dataDirectory_(options_.dataDir),
      prefs_(std::make_unique<PrefsStore>(dataDirectory_, log_)),
      analytics_(std::make_unique<JsonLinesAnalytics>(dataDirectory_, log_)),
      social_(std::make_unique<LoggedSocialSdk>(log_)), haptics_(std::make_unique<SdlHaptics>()) {
    assert(!current_ && "only one engine may exist at a time");
    current_ = this;
    log_.setEcho(options_.echoLog);
    registerPlatformKinds(kinds_);
    registerPlatformLoaders(assets_);
}

Engine::~Engine() {
    // Kept objects go too; hooks still run, in reverse order of the roots.
    while (!roots_.empty())
        destroyImmediate(*roots_.back());
    // Run-time assets queued for destruction (by those hooks too) would otherwise outlive the
    // engine in the object table; their delays no longer matter.
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const PendingDestroy& entry : pending) {
            if (Object* object = ObjectTable::find(entry.id))
                destroyImmediate(*object);
        }
    }
    // Destruction hooks may have written to the store: this is the commit on quit.
    prefs_->commit();
    // Cleared only after the hooks and the commit above, since components reach the engine through
    // current() while they are being destroyed.
    current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no engine exists");
    return *current_;
}

// ---- frame ----

void Engine::step(float dt) {
    // The order decides what a new component sees. One added during update() is merged, started
    // and updated in the next frame; one added during start() can start in this frame but gets its
    // first update() in the next, as the merge has already happened. Audio advances by the raw dt,
    // fixed steps and tweens by time_.deltaTime().
    time_.beginFrame(dt);
    input_.beginFrame();
    audio_.advance(dt);
    mergeNewComponents();
    runStarts();
    runFixedSteps();
    runUpdates();
    sequences_.resumeFrameWaits(time_.time(), time_.frameCount());
    tweens_.advance(time_.deltaTime());
    endFrame();
}

void Engine::mergeNewComponents() {
    // Null entries must go before the merge, because the comparison below dereferences every
    // pointer it is given.
    if (updateListHasGaps_) {
        std::erase(updateList_, nullptr);
        updateListHasGaps_ = false;
    }
    std::erase(newComponents_, nullptr);
    if (newComponents_.empty())
        return;
    // Sorts by execution order, then by age. Creation numbers are unique, so no two components
    // compare equal and the result is the same on every run.
    auto before = [](const Component* a, const Component* b) {
        int orderA = a->kind().executionOrder();
        int orderB = b->kind().executionOrder();
        return orderA != orderB ? orderA < orderB : a->creationOrder_ < b->creationOrder_;
    };
    // Only the newcomers are sorted; updateList_ is already in order, so a merge is enough. With
    // orders 0, 0, 5 in the list, newcomers of order 0 and -1 give -1, 0, 0, 0, 5, the new 0
    // standing after the older ones.
    std::sort(newComponents_.begin(), newComponents_.end(), before);
    size_t middle = updateList_.size();
    updateList_.insert(updateList_.end(), newComponents_.begin(), newComponents_.end());
    std::inplace_merge(updateList_.begin(), updateList_.begin() + static_cast<ptrdiff_t>(middle),
                       updateList_.end(), before);
    newComponents_.clear();
}

void Engine::runStarts() {
    // start() may add components; they join this list and start now if they are ready.
    for (size_t i = 0; i < notStarted_.size(); ++i) {
        Component* component = notStarted_[i];
        if (!component || !component->awoken_ || !component->isActiveAndEnabled())
            continue;
        // The slot is emptied before start() runs, because start() may grow the vector and the
        // component must not be started twice. Components that are not ready keep their slot and
        // are tried again next frame.
        notStarted_[i] = nullptr;
        component->started_ = true;
        component->start();
    }
    std::erase(notStarted_, nullptr);
}

void Engine::runFixedSteps() {
    // Time left over is carried to the next frame: with 2.5 steps' worth gathered, two steps run
    // and half a step stays.
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedStep && steps < options_.maxFixedStepsPerFrame) {
        time_.inFixedStep_ = true;
        for (size_t i = 0; i < updateList_.size(); ++i) {
            Component* component = updateList_[i];
            if (component && component->started_ && component->isActiveAndEnabled())
                component->fixedUpdate();
        }
        physics_->step();
        time_.inFixedStep_ = false;
        fixedAccumulator_ -= Time::fixedStep;
        ++steps;
    }
    // At the cap the backlog is cut to one step at most, so a long frame does not burden the ones
    // after it. With a cap of 8 and 20 steps' worth gathered, 8 run and the remaining 12 shrink to
    // 1.
    if (steps == options_.maxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(Time::fixedStep));
}

void Engine::runUpdates() {
    // Components added during the loop wait in newComponents_, so the list keeps its size.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        // The entry is null if the component was released earlier in this loop. The active state
        // is read at the moment of the call, so a component disabled by an earlier update() is
        // skipped in this same frame.
        Component* component = updateList_[i];
        if (component && component->started_ && component->isActiveAndEnabled())
            component->update();
    }
}

void Engine::endFrame() {
    sequences_.resumeEndOfFrameWaits();
    flushDestruction();
    if (requestedScene_) {
        // The request is taken and cleared before the load, so a load that throws is not tried
        // again next frame, and a request made by a hook during the load is kept for the next one.
        int index = *requestedScene_;
        requestedScene_.reset();
        replaceScene(index);
    }
    prefs_->commit();
}

// ---- objects ----

GameObject* Engine::createObject(std::string name, Transform* parent) {
    return createObject(std::move(name), Transform::staticKind(), parent);
}

GameObject* Engine::createObject(std::string name, const ComponentKind& transformKind,
                                 Transform* parent) {
    // The object table owns the object; the engine's lists and the parent's child list hold plain
    // pointers, which releaseDoomed() has to clear.
    GameObject* object =
        ObjectTable::adopt(std::make_unique<GameObject>(std::move(name), transformKind));
    componentAdded(object->transform());
    if (parent) {
        object->transform_->parent_ = parent;
        parent->children_.push_back(object->transform_);
        // Components added later read this flag in componentAdded(), so under an inactive parent
        // their awake() waits until the object becomes active.
        object->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(object);
    }
    return object;
}

void Engine::componentAdded(Component& component) {
    component.creationOrder_ = nextCreationOrder_++;
    bool isTransform = &component == &component.gameObject().transform();
    // A transform is never put in the frame lists, so it gets neither start() nor the update
    // hooks, though it is activated like other components.
    if (!isTransform) {
        newComponents_.push_back(&component);
        notStarted_.push_back(&component);
    }
    if (loading_ > 0) {
        awaitingLoad_.push_back(&component);
        return;
    }
    if (component.gameObject().activeInHierarchy())
        activateComponent(component);
}

void Engine::activateComponent(Component& component) {
    // Components still being loaded are activated when the load ends.
    if (loading_ > 0 && !component.awoken_)
        return;
    // awake() runs once in a component's life, at its first activation, even if the component
    // itself is disabled; onEnable() also needs it to be enabled.
    if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
    }
    // awake() may have disabled or deactivated it.
    if (component.enabled_ && !component.enableDelivered_ &&
        component.gameObject().activeInHierarchy() && !component.destroying_) {
        // Set before the call, so that if onEnable() disables the component, deactivateComponent()
        // finds the flag and delivers the matching onDisable().
        component.enableDelivered_ = true;
        component.onEnable();
    }
}

// onDisable() is delivered only after an onEnable(), so the two stay paired however often
// activation changes.
void Engine::deactivateComponent(Component& component) {
    if (!component.enableDelivered_)
        return;
    component.enableDelivered_ = false;
    component.onDisable();
}

void Engine::objectActivationChanged(GameObject& object) {
    const Transform* parent = object.transform().parent();
    // An object is active when its own flag and its parent's state both allow it. Switching on an
    // object under an inactive parent changes nothing, and the early return then spares the whole
    // subtree.
    bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active == object.activeInHierarchy_)
        return;
    object.activeInHierarchy_ = active;
    // During a load only the flags change; endLoading() reads them later to decide which
    // components to activate.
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
    // Children come after this object's own flag is set, because each child reads it through its
    // parent. The list is copied since hooks may reparent children.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        objectActivationChanged(child->gameObject());
    if (!active)
        sequences_.stopInactive();
}

// Brings roots_ in line with the object's present parent, whichever way it moved. A new root goes
// to the end, which also puts it among the first destroyed when the engine ends.
void Engine::rootsChanged(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    bool isRoot = object.transform().parent() == nullptr;
    if (isRoot && it == roots_.end())
        roots_.push_back(&object);
    else if (!isRoot && it != roots_.end())
        roots_.erase(it);
}

void Engine::keepAcrossLoads(GameObject& object) {
    // replaceScene() looks at the kept flag on roots only, so a child would still go with its
    // parent.
    if (object.transform().parent())
        object.transform().setParent(nullptr);
    object.kept_ = true;
}

GameObject* Engine::find(std::string_view name) const {
    std::vector<const Transform*> pending;
    for (const GameObject* root : roots_)
        pending.push_back(&root->transform());
    // The vector serves as a queue, so the search goes level by level: a matching root is found
    // before a matching child of an earlier root. Children of an inactive object are not added,
    // which hides its whole subtree.
    for (size_t i = 0; i < pending.size(); ++i) {
        const GameObject& object = pending[i]->gameObject();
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

void Engine::destroy(Object& object, float delaySeconds) {
    // Without a delay the due time is 0.0, which has already passed at the next flush. At time 10
    // a delay of 2.5 gives 12.5, and the object goes in the first flush at or after that time.
    double due = delaySeconds > 0.0f ? time_.time() + delaySeconds : 0.0;
    // The id is stored, not the pointer, so an object freed before its entry comes due is simply
    // not found.
    pendingDestroy_.push_back({object.objectId(), due});
}

void Engine::flushDestruction() {
    // Hooks may queue more; those due now are handled in the same pass.
    ++marking_;
    std::vector<PendingDestroy> later;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // A copy, since hooks run below may append to pendingDestroy_ and move its storage.
        PendingDestroy pending = pendingDestroy_[i];
        if (pending.due > time_.time()) {
            later.push_back(pending);
            continue;
        }
        if (Object* object = ObjectTable::find(pending.id))
            markForDestruction(*object);
    }
    pendingDestroy_ = std::move(later);
    --marking_;
    releaseDoomed();
}

void Engine::destroyImmediate(Object& object) {
    // When called from a destruction hook, the outer pass has already raised marking_, so the
    // object is only marked here and is freed when that pass ends.
    ++marking_;
    markForDestruction(object);
    --marking_;
    releaseDoomed();
}

void Engine::markForDestruction(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        markObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (component == &component->gameObject().transform())
            log_.error(fmt::format("cannot destroy the Transform of \"{}\"; destroy the object",
                                   component->gameObject().name()));
        else if (!component->destroying_ && !component->gameObject().destroying_)
            markComponent(*component);
    } else if (!ObjectTable::owns(object)) {
        log_.error(fmt::format("cannot destroy \"{}\": the engine does not own it", object.name()));
    } else if (std::find(doomed_.begin(), doomed_.end(), &object) == doomed_.end()) {
        // The search above keeps an asset from being listed twice, which would release it twice.
        // Objects and components rely on their destroying_ flag instead.
        doomed_.push_back(&object);
    }
}

void Engine::markObject(GameObject& object) {
    if (object.destroying_)
        return;
    // Set before any hook runs: a hook that destroys this object or one of its components again
    // then has no effect, as the object takes its components with it.
    object.destroying_ = true;
    std::vector<Transform*> children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        markObject((*it)->gameObject());
    for (size_t i = object.components_.size(); i-- > 0;)
        runDestructionHooks(*object.components_[i]);
    // Children come before their parent, so each is released while its parent still exists.
    doomed_.push_back(&object);
}

void Engine::markComponent(Component& component) {
    runDestructionHooks(component);
    doomed_.push_back(&component);
}

void Engine::runDestructionHooks(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    // Comes before onDestroy(), so an enabled component gets onDisable() first. onDestroy() is
    // kept for components whose awake() has run.
    deactivateComponent(component);
    if (component.awoken_)
        component.onDestroy();
    sequences_.stop(component);
}

void Engine::releaseDoomed() {
    if (marking_ > 0 || doomed_.empty())
        return;
    // One pass per list drops every doomed component before any memory goes.
    auto drop = [](std::vector<Component*>& list) {
        bool dropped = false;
        // Entries are set to null, not erased, because the frame loops may be walking these lists
        // by index when an object is destroyed at once.
        for (Component*& entry : list) {
            if (entry && entry->destroying_) {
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

    // The list is moved out first, so anything marked while objects are being freed goes into a
    // fresh doomed_ and does not disturb this loop.
    std::vector<Object*> doomed = std::move(doomed_);
    doomed_.clear();
    for (Object* object : doomed) {
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            // The parent's child list and roots_ must let go of the object before its memory does.
            gameObject->transform().detach();
            std::erase(roots_, gameObject);
            ObjectTable::release(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            auto& components = component->gameObject().components_;
            // The component is owned by its object's list, so erasing the entry is what frees it.
            std::erase_if(components, [&](const auto& c) { return c.get() == component; });
        } else {
            ObjectTable::release(*object);
        }
    }
}

// ---- loading ----

void Engine::endLoading() {
    --loading_;
    assert(loading_ >= 0);
    if (loading_ > 0)
        return;
    // loading_ is 0 by now, so a component added by awake() is activated at once by
    // componentAdded() and does not join this batch.
    std::vector<Component*> waiting = std::move(awaitingLoad_);
    awaitingLoad_.clear();
    for (Component* component : waiting) {
        if (component && component->gameObject().activeInHierarchy())
            activateComponent(*component);
    }
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= build_.count()) {
        log_.error(fmt::format("cannot load scene {}: the build has {} scenes", buildIndex,
                               build_.count()));
        return false;
    }
    // Only noted here; endFrame() does the load. A later request in the same frame replaces this
    // one.
    requestedScene_ = buildIndex;
    return true;
}

bool Engine::loadScene(std::string_view name) {
    std::optional<int> index = build_.indexOf(name);
    if (!index) {
        log_.error(fmt::format("cannot load scene \"{}\": it is not in the build", name));
        return false;
    }
    requestedScene_ = *index;
    return true;
}

void Engine::openScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= build_.count())
        throw SceneError(
            fmt::format("scene {}: the build has {} scenes", buildIndex, build_.count()));
    replaceScene(buildIndex);
}

void Engine::openScene(std::string_view name) {
    std::optional<int> index = build_.indexOf(name);
    if (!index)
        throw SceneError(fmt::format("scene \"{}\": it is not in the build", name));
    replaceScene(*index);
}

void Engine::replaceScene(int buildIndex) {
    std::filesystem::path file = assets_.resolve(build_.path(buildIndex));
    // Read and build the new scene first: a bad file leaves the current scene untouched.
    SceneReader reader(*this, file);
    // The old roots are gathered before the build, which adds the new scene's objects to the same
    // roots_ list.
    std::vector<GameObject*> previous;
    for (GameObject* root : roots_) {
        if (!root->kept_)
            previous.push_back(root);
    }
    std::vector<GameObject*> created = reader.build(JsonFile::read(file), nullptr);
    // Raised around the whole loop so that the old scene is freed in one release, after all its
    // hooks have run.
    ++marking_;
    for (auto it = previous.rbegin(); it != previous.rend(); ++it)
        markObject(**it);
    --marking_;
    releaseDoomed();
    // Index and name are set before finish(), so creation hooks of the new scene already read its
    // own values.
    sceneIndex_ = buildIndex;
    sceneName_ = build_.name(buildIndex);
    reader.finish();
}

// Kept objects are left out because they belong to no single scene; once saved, they would be
// created again at each load of the file.
void Engine::saveScene(const std::filesystem::path& file) const {
    std::vector<const GameObject*> objects;
    for (const GameObject* root : roots_) {
        if (!root->kept_)
            objects.push_back(root);
    }
    JsonFile::write(file, SceneWriter(assets_).write(objects));
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent) {
    return copyTree(original, parent, nullptr);
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    const std::pair<Vec3, Quat> pose(position, rotation);
    return copyTree(original, parent, &pose);
}

GameObject* Engine::copyTree(const GameObject& original, Transform* parent,
                             const std::pair<Vec3, Quat>* worldPose) {
    // Copying goes through the scene format: the tree is written to JSON in memory and read back
    // as new objects. One original goes in, so front() is the root of its copy.
    nlohmann::json tree = SceneWriter(assets_, SceneWriter::Mode::Copy).write({&original});
    SceneReader reader(*this, "instantiate", SceneReader::Mode::Copy);
    GameObject* copy = reader.build(tree, parent).front();
    // The pose is set before the creation hooks run, so they see where the copy stands.
    if (worldPose) {
        copy->transform().setPosition(worldPose->first);
        copy->transform().setRotation(worldPose->second);
    }
    reader.finish();
    return copy;
}
