#pragma once
// The engine: owns scene objects, time, randomness, the log, timed sequences and the scene in
// play, and runs one frame per step(dt) in a fixed order (see step). One engine exists at a
// time; components reach it through Engine::current().

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SequenceRunner.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Assets.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/KindRegistry.h"
#include "platform/store/DataDirectory.h"
#include "platform/tween/TweenManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Analytics;
class Haptics;
class Physics;
class PrefsStore;
class SocialSdk;

struct EngineOptions {
    /// The folder holding build.json, scenes/ and resources/.
    std::filesystem::path assetsDir = "assets";
    /// Where persistent files go; empty picks the user's data directory.
    std::filesystem::path dataDir;
    /// False while a scene is edited in an authoring tool rather than played.
    bool playing = true;
    /// Echo log messages to stderr.
    bool echoLog = true;
    uint32_t seed = 5489u;
    /// Fixed steps run at most this many times per frame; the rest of the backlog is dropped.
    int maxFixedStepsPerFrame = 8;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists() { return current_ != nullptr; }

    /// Runs one frame of `dt` unscaled seconds: the input queued since the last frame,
    /// first-frame hooks, fixed steps, per-frame hooks, timed sequences, tweens, then the end of
    /// the frame (end-of-frame waits, deferred destruction, a requested scene load, the store's
    /// commit). Throws SceneError when a requested scene cannot be loaded; the current scene
    /// then stays as it was.
    void step(float dt);

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Assets& assets() { return assets_; }
    KindRegistry& kinds() { return kinds_; }
    SequenceRunner& sequences() { return sequences_; }
    TweenManager& tweens() { return tweens_; }
    Physics& physics() { return *physics_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    const EngineOptions& options() const { return options_; }
    const DataDirectory& dataDirectory() const { return dataDirectory_; }
    /// The persistent store, committed at the end of every frame and on destruction.
    PrefsStore& prefs() { return *prefs_; }
    Analytics& analytics() { return *analytics_; }
    SocialSdk& social() { return *social_; }
    Haptics& haptics() { return *haptics_; }
    bool isPlaying() const { return options_.playing; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    GameObject* createObject(std::string name, const ComponentKind& transformKind,
                             Transform* parent);
    /// A deep copy of `original` and everything below it, placed at a world pose; references
    /// inside the copied tree lead to the copy, references outside stay as they are.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    /// A deep copy that keeps the original's local pose, under `parent`.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Destroys `object` at the end of the frame, or once `delaySeconds` of scaled time passed.
    void destroy(Object& object, float delaySeconds = 0.0f);
    /// Destroys `object` now. For the engine's own use; game code uses destroy().
    void destroyImmediate(Object& object);

    /// Keeps a root object (a child is first made a root) alive across scene loads.
    void keepAcrossLoads(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// The first active object with this name, searching roots and their descendants.
    GameObject* find(std::string_view name) const;
    /// Replaces `out` with the components of kind T (or derived) on the active objects of every
    /// root, kept ones included, in hierarchy order; inactive objects only on request.
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const;

    const BuildList& build() const { return build_; }
    /// Loads a scene now, replacing the current one. Throws SceneError; nothing changes then.
    void openScene(int buildIndex);
    void openScene(std::string_view name);
    /// Asks for a scene to replace the current one at the end of the frame. Returns false, and
    /// logs an error, when no scene of the build has this index or name.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    int sceneIndex() const { return sceneIndex_; }
    const std::string& sceneName() const { return sceneName_; }
    /// Writes the objects of the current scene (not the kept ones) in the scene file format.
    void saveScene(const std::filesystem::path& file) const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneReader;
    friend class Transform;

    void componentAdded(Component& component);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void objectActivationChanged(GameObject& object);
    void rootsChanged(GameObject& object);
    void beginLoading() { ++loading_; }
    /// Components made while loading get their creation hooks when the outermost load ends.
    void endLoading();

    void mergeNewComponents();
    void runStarts();
    void runFixedSteps();
    void runUpdates();
    void endFrame();
    void flushDestruction();
    // Destruction runs in two phases: marking runs the hooks and collects what goes; releasing
    // drops doomed components from the frame lists in one pass, then frees them.
    void markForDestruction(Object& object);
    void markObject(GameObject& object);
    void markComponent(Component& component);
    void runDestructionHooks(Component& component);
    void releaseDoomed();
    void replaceScene(int buildIndex);
    GameObject* copyTree(const GameObject& original, Transform* parent,
                         const std::pair<Vec3, Quat>* worldPose);

    static inline Engine* current_ = nullptr;

    EngineOptions options_;
    Time time_;
    Random random_;
    Log log_;
    KindRegistry kinds_;
    Assets assets_;
    SequenceRunner sequences_;
    TweenManager tweens_;
    std::unique_ptr<Physics> physics_;
    Input input_;
    Audio audio_;
    BuildList build_;
    DataDirectory dataDirectory_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<SocialSdk> social_;
    std::unique_ptr<Haptics> haptics_;

    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;
    std::vector<Component*> newComponents_;
    std::vector<Component*> notStarted_;
    std::vector<Component*> awaitingLoad_;
    bool updateListHasGaps_ = false;
    uint64_t nextCreationOrder_ = 1;
    int loading_ = 0;
    double fixedAccumulator_ = 0.0;

    struct PendingDestroy {
        ObjectId id;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Object*> doomed_;
    int marking_ = 0;
    std::optional<int> requestedScene_;
    int sceneIndex_ = -1;
    std::string sceneName_;
};

template <class T>
void Engine::findComponents(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    std::vector<T*> found;
    for (const GameObject* root : roots_) {
        root->getComponentsInChildren(found, includeInactive);
        out.insert(out.end(), found.begin(), found.end());
    }
}
