#pragma once
// The objects in play and what they run on: root objects, the frame lists of components and
// their hooks, time, randomness, timed sequences and the destruction queue, and the log. The
// engine owns one world and drives its frame; objects and components reach it through
// World::current() (the newest world, see Current).

#include "platform/core/Current.h"
#include "platform/core/DestructionQueue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTable.h"
#include "platform/core/Random.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/Time.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World : public Current<World> {
public:
    static constexpr const char* serviceName = "World";

    /// `playing` is false while a scene is edited in an authoring tool rather than played;
    /// `log` outlives the world (the store reports to it after the objects are gone).
    World(Log& log, uint32_t seed, bool playing);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    SequenceRunner& sequences() { return sequences_; }
    bool isPlaying() const { return playing_; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* createObject(std::string name, const ComponentKind& transformKind,
                             Transform* parent);
    /// Takes ownership of an asset made at run time (a mesh copy, a material instance, a
    /// generated texture): it belongs to the current scene, goes with it, and destroy() takes it.
    template <class T>
    T* adopt(std::unique_ptr<T> asset) {
        T* raw = ObjectTable::adopt(std::move(asset));
        addSceneAsset(raw->objectId());
        return raw;
    }

    /// Destroys `object` at the end of the frame, or once `delaySeconds` of scaled time passed.
    void destroy(Object& object, float delaySeconds = 0.0f);
    /// Destroys `object` now. For the engine's own use; game code uses destroy().
    void destroyImmediate(Object& object);

    /// What a scene load replaces: the roots and run-time assets not kept across loads.
    struct SceneContents {
        std::vector<GameObject*> roots;
        std::vector<ObjectId> assets;
    };
    SceneContents sceneContents() const;
    /// Destroys `contents` now, hooks first, in one release.
    void destroyScene(const SceneContents& contents);
    /// Destroys every object, kept ones too, and every run-time asset, hooks first; what the
    /// hooks queue goes too, whatever its delay.
    void destroyEverything();

    /// Keeps a root object (a child is first made a root) or a run-time asset alive across
    /// scene loads.
    void keepAcrossLoads(Object& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// The first active object with this name, searching roots and their descendants.
    GameObject* find(std::string_view name) const;
    /// Replaces `out` with the components of kind T (or derived) on the active objects of every
    /// root, kept ones included, in hierarchy order; inactive objects only on request.
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const;

    /// Components made between these calls get their creation hooks when the outermost load
    /// ends, so that a scene's references are all in place first.
    void beginLoading() { ++loading_; }
    void endLoading();

    // The frame, in the engine's order.
    void beginFrame(float dt);
    void runStarts();
    /// Opens a fixed step (Time::inFixedStep) and runs its hooks; the engine steps physics
    /// before it closes the step.
    void beginFixedStep();
    void endFixedStep();
    void runUpdates();
    void resumeFrameWaits();
    void endFrame();

private:
    friend class GameObject;
    friend class Component;
    friend class DestructionQueue;

    void componentAdded(Component& component);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void objectActivationChanged(GameObject& object);
    void rootsChanged(GameObject& object);
    void mergeNewComponents();
    /// Drops doomed components from the frame lists, in one pass per list.
    void forgetDoomedComponents();
    /// Drops the roots being destroyed, in one pass.
    void forgetDoomedRoots();
    void addSceneAsset(ObjectId id);
    template <class Hook>
    void runHook(Hook hook);

    Time time_;
    Random random_;
    Log& log_;
    SequenceRunner sequences_;
    DestructionQueue destruction_;
    bool playing_;

    std::vector<GameObject*> roots_;
    // Ids of destroyed assets linger until the list has doubled since it was last pruned.
    std::vector<ObjectId> sceneAssets_;
    size_t sceneAssetsPruneAt_ = 64;
    std::vector<Component*> updateList_;
    std::vector<Component*> newComponents_;
    std::vector<Component*> notStarted_;
    std::vector<Component*> awaitingLoad_;
    bool updateListHasGaps_ = false;
    uint64_t nextCreationOrder_ = 1;
    int loading_ = 0;
};

template <class T>
void World::findComponents(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    std::vector<T*> found;
    for (const GameObject* root : roots_) {
        root->getComponentsInChildren(found, includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
}

} // namespace platform
