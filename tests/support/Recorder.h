#pragma once
// Test components: a Recorder appends "name:hook" to a shared journal for every hook it gets,
// and carries fields of every codec kind and references, for scene-file tests.

#include "platform/core/ComponentKind.h"
#include "platform/engine/Engine.h"

#include <string>
#include <vector>

using namespace platform;

/// An asset type for tests, read from any file.
class TestAsset : public Object {};

class Recorder : public Component {
public:
    DECLARE_COMPONENT()

    static std::vector<std::string>& journal();
    /// The journal without the entries of one hook (fixed steps land on frames unevenly).
    static std::vector<std::string> journalWithout(const std::string& hook);

    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    int count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label;
    Vec3 offset{0.0f};
    Rgba tint;
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<Recorder> peer;
    Ref<Transform> anchor;
    Ref<TestAsset> asset;

private:
    void note(const char* hook) const { journal().push_back(gameObject().name() + ":" + hook); }
};

/// A Recorder that runs late (execution order 650).
class LateRecorder : public Recorder {
public:
    DECLARE_COMPONENT()
};

/// One per object, and it requires a Recorder beside it.
class NeedsRecorder : public Component {
public:
    DECLARE_COMPONENT()
};

/// Registers the test kinds and the TestAsset loader on `engine`.
void registerTestKinds(Engine& engine);
