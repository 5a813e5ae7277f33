/*
 * Turns requests to destroy into two steps: marking runs hooks and appends to doomed_, then
 * release() frees what was collected. Entry points raise marking_ around the marking and call
 * release() once it is back down, so a destruction started from inside a hook only adds to doomed_
 * and the outermost call frees everything. The destroying_ flags and doomedAssets_ keep repeated
 * requests from dooming the same thing twice.
 */
#include "platform/core/DestructionQueue.h"

#include "platform/core/ChangeBatch.h"
#include "platform/core/World.h"

#include <fmt/format.h>

namespace platform {

// `due` is a point in time on the clock passed to flush(), not a delay. Queuing an object twice is
// harmless: the second entry finds it already marked or already gone.
void DestructionQueue::destroy(Object& object, double due) {
    pending_.push_back({object.objectId(), due});
}

void DestructionQueue::flush(double now) {
    if (pending_.empty())
        return;
    ChangeBatch batch;
    ++marking_;
    later_.clear();
    // Hooks may queue more while this runs; indexing sees those too.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because a hook run by mark() may grow pending_ and move its storage.
        Pending pending = pending_[i];
        if (pending.due > now) {
            later_.push_back(pending);
            continue;
        }
        if (Object* object = ObjectTable::find(pending.id))
            mark(*object);
    }
    // With now at 5, an entry due at 5 is marked and one due at 7 stays queued; the handled
    // entries land in later_, cleared by the next flush.
    pending_.swap(later_);
    --marking_;
    release();
}

void DestructionQueue::destroyImmediate(Object& object) {
    ChangeBatch batch;
    ++marking_;
    mark(object);
    --marking_;
    release();
}

void DestructionQueue::destroyAll(const std::vector<GameObject*>& objects,
                                  const std::vector<ObjectId>& assets) {
    ChangeBatch batch;
    ++marking_;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        markObject(**it);
    for (ObjectId id : assets) {
        if (Object* asset = ObjectTable::find(id))
            mark(*asset);
    }
    --marking_;
    release();
}

void DestructionQueue::flushAll() {
    ChangeBatch batch;
    while (!pending_.empty()) {
        // Taken out first, since hooks may queue more while these go; the outer loop repeats until
        // nothing new was queued.
        std::vector<Pending> pending = std::move(pending_);
        pending_.clear();
        for (const Pending& entry : pending) {
            if (Object* object = ObjectTable::find(entry.id))
                destroyImmediate(*object);
        }
    }
}

void DestructionQueue::mark(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        markObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (component == &component->gameObject().transform())
            world_.log().error(
                fmt::format("cannot destroy the Transform of \"{}\"; destroy the object",
                            component->gameObject().name()));
        else if (!component->destroying_ && !component->gameObject().destroying_)
            markComponent(*component);
    } else if (!ObjectTable::owns(object)) {
        world_.log().error(
            fmt::format("cannot destroy \"{}\": it was not adopted by the world (World::adopt)",
                        object.name()));
    } else if (doomedAssets_.insert(&object).second) {
        doomed_.push_back(&object);
    }
}

void DestructionQueue::markObject(GameObject& object) {
    if (object.destroying_)
        return;
    // Set before any hook runs, so a hook that destroys this object again, or one of its
    // components, changes nothing.
    object.destroying_ = true;
    // A copy: destruction hooks may reparent children.
    std::vector<Transform*> children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        markObject((*it)->gameObject());
    for (size_t i = object.components_.size(); i-- > 0;)
        runDestructionHooks(*object.components_[i]);
    // Children come before their parent, so each is released while its parent still exists.
    doomed_.push_back(&object);
}

// Must not run once the owner is marked: the component would then follow its owner in doomed_ and
// be reached after going with it.
void DestructionQueue::markComponent(Component& component) {
    runDestructionHooks(component);
    doomed_.push_back(&component);
}

void DestructionQueue::runDestructionHooks(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    world_.deactivateComponent(component);
    if (component.awoken_)
        component.onDestroy();
    // Comes after onDestroy(), so sequences started there are stopped too.
    world_.sequences().stop(component);
}

void DestructionQueue::release() {
    if (marking_ > 0 || doomed_.empty())
        return;
    world_.forgetDoomedComponents();
    world_.forgetDoomedRoots();
    std::vector<Object*> doomed;
    // Emptied before freeing, so anything doomed meanwhile does not alter the list being walked.
    doomed.swap(doomed_);
    doomedAssets_.clear();
    for (Object* object : doomed) {
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            gameObject->transform().detach();
            ObjectTable::release(*gameObject);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            // Fetched before the erase, after which the component may no longer exist.
            GameObject& owner = component->gameObject();
            std::erase_if(owner.components_, [&](const auto& c) { return c.get() == component; });
            owner.markChanged();
        } else {
            ObjectTable::release(*object);
        }
    }
    // The vector's storage is kept for the next release.
    doomed.clear();
    if (doomed_.empty())
        doomed_.swap(doomed);
}

} // namespace platform
