#pragma once
// The world's destruction queue. destroy() queues an object's id, at once or after a delay of
// scaled time; the queue is flushed at the end of the frame, looking each id up again, so an
// object already gone is skipped. Destruction runs in two phases: marking runs the destruction
// hooks (children before parents, components in reverse order) and collects what goes;
// releasing then frees it all, after the frame lists have dropped every doomed component. Each
// call is one change batch, so that what derives from the objects is rebuilt once after it.

#include "platform/core/ObjectId.h"

#include <unordered_set>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Object;
class World;

class DestructionQueue {
public:
    explicit DestructionQueue(World& world) : world_(world) {}

    void destroy(Object& object, double due);
    /// Destroys what is due at `now`; hooks may queue more, and what is due of that goes too.
    void flush(double now);
    void destroyImmediate(Object& object);
    /// Destroys `objects` (roots, last first) and `assets` now, in one release.
    void destroyAll(const std::vector<GameObject*>& objects, const std::vector<ObjectId>& assets);
    /// Destroys everything still queued, whatever its delay (the world is ending).
    void flushAll();

private:
    struct Pending {
        ObjectId id;
        double due;
    };

    void mark(Object& object);
    void markObject(GameObject& object);
    void markComponent(Component& component);
    void runDestructionHooks(Component& component);
    void release();

    World& world_;
    std::vector<Pending> pending_;
    std::vector<Pending> later_;
    std::vector<Object*> doomed_;
    // The run-time assets in doomed_, so that one destroyed twice goes once.
    std::unordered_set<const Object*> doomedAssets_;
    int marking_ = 0;
};

} // namespace platform
