/*
 * Checks the order in which component hooks run, from creation to deactivation, and which kinds
 * take part in the per-frame passes. A small scene mixes recorders of different execution order,
 * and each hook adds an entry of object name and hook name to one shared journal. The tests clear
 * the journal just before the step of interest, so what they compare is the effect of that step
 * alone. A few tiny kinds with counted or empty hooks cover the choice of who is updated.
 */
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class HookOrder : public SceneFixture {
protected:
    void SetUp() override {
        // Late comes first in the file but has the later execution order, so the two orders can be
        // told apart. B lies below A to show how hooks follow the hierarchy.
        start({{"scenes/level.json", R"({"objects": [
            {"name": "Late", "components": [{"type": "LateRecorder"}]},
            {"name": "A", "components": [{"type": "Recorder"}],
             "children": [{"name": "B", "components": [{"type": "Recorder"}]}]}
        ]})"}});
        // The journal is static and outlives a test, so entries of an earlier one must go.
        Recorder::journal().clear();
    }
};

using Journal = std::vector<std::string>;

// Kinds whose per-frame hooks are their own, inherited, hidden or absent.
class Still : public Component {
public:
    DECLARE_COMPONENT()
};

class FixedOnly : public Component {
public:
    DECLARE_COMPONENT()
    void fixedUpdate() override {}
};

class HiddenUpdate : public Component {
public:
    DECLARE_COMPONENT()
    int updates = 0;

private:
    // Being private, it cannot be named from outside the class, but a call through the base's
    // virtual function still reaches it.
    void update() override { ++updates; }
};

// Declares no hook itself; what it inherits is the fixed-step hook of FixedOnly.
class InheritedUpdate : public FixedOnly {
public:
    DECLARE_COMPONENT()
};

const ComponentKind& Still::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Still>("Still");
    return kind;
}
const ComponentKind& FixedOnly::staticKind() {
    static const ComponentKind kind = ComponentKind::define<FixedOnly>("FixedOnly");
    return kind;
}
const ComponentKind& HiddenUpdate::staticKind() {
    static const ComponentKind kind = ComponentKind::define<HiddenUpdate>("HiddenUpdate");
    return kind;
}
const ComponentKind& InheritedUpdate::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<InheritedUpdate>("InheritedUpdate").base(FixedOnly::staticKind());
    return kind;
}

} // namespace

TEST_F(HookOrder, CreationHooksOfALoadedSceneAllRunBeforeAnyFirstFrameHook) {
    engine().scenes().open(0);
    // Creation hooks follow the order of the scene file, parent before child, and ignore execution
    // order: Late is first here. Each component is enabled before the next one wakes.
    EXPECT_EQ(Recorder::journal(),
              (Journal{"Late:awake", "Late:enable", "A:awake", "A:enable", "B:awake", "B:enable"}));
}

TEST_F(HookOrder, FirstFrameHooksRunBeforeTheFirstPerFrameHookAndPerFrameFollowsExecutionOrder) {
    engine().scenes().open(0);
    Recorder::journal().clear();
    engine().step(frame);
    // Start hooks keep the order of the file, while updates are sorted, which moves Late to the
    // end.
    EXPECT_EQ(Recorder::journal(),
              (Journal{"Late:start", "A:start", "B:start", "A:update", "B:update", "Late:update"}));
}

TEST_F(HookOrder, FixedStepHooksRunEveryTwentyMillisecondsOfScaledTime) {
    engine().scenes().open(0);
    // Half a real second would give 25 fixed steps if they followed real time, so the count of 50
    // shows that the scale applies.
    engine().world().time().setTimeScale(2.0f);
    Recorder::journal().clear();
    simulate(0.5f);
    long fixed =
        std::count(Recorder::journal().begin(), Recorder::journal().end(), "A:fixedUpdate");
    EXPECT_EQ(fixed, 50) << "1 scaled second in steps of 0.02 s";
}

TEST_F(HookOrder, DeactivationStopsPerFrameHooksAndRunsDisable) {
    engine().scenes().open(0);
    engine().step(frame);
    GameObject* a = engine().world().find("A");
    Recorder::journal().clear();
    a->setActive(false);
    engine().step(frame);
    EXPECT_EQ(Recorder::journalWithout("fixedUpdate"),
              (Journal{"A:disable", "B:disable", "Late:update"}))
        << "B is below A, so it is deactivated too";
    Recorder::journal().clear();
    a->setActive(true);
    // Read without a step in between, so enable runs inside setActive. Awake is not repeated.
    EXPECT_EQ(Recorder::journal(), (Journal{"A:enable", "B:enable"}));
}

TEST_F(HookOrder, ComponentsOfAnInactiveObjectWakeOnFirstActivation) {
    GameObject* object = engine().world().createObject("Sleeper");
    // Deactivated before the component is added, so that even awake is held back until the first
    // activation.
    object->setActive(false);
    object->addComponent<Recorder>();
    engine().step(frame);
    EXPECT_TRUE(Recorder::journal().empty());
    object->setActive(true);
    engine().step(frame);
    EXPECT_EQ(Recorder::journalWithout("fixedUpdate"),
              (Journal{"Sleeper:awake", "Sleeper:enable", "Sleeper:start", "Sleeper:update"}));
}

TEST_F(HookOrder, AComponentAddedDuringAFrameStartsInTheNextFrame) {
    GameObject* object = engine().world().createObject("Late joiner");
    object->addComponent<Recorder>();
    // Awake and enable run inside addComponent, while start waits for the next step.
    EXPECT_EQ(Recorder::journal(), (Journal{"Late joiner:awake", "Late joiner:enable"}));
    Recorder::journal().clear();
    engine().step(frame);
    EXPECT_EQ(Recorder::journal(), (Journal{"Late joiner:start", "Late joiner:update"}));
}

TEST_F(HookOrder, OnlyKindsWithPerFrameHooksOfTheirOwnJoinThePerFramePasses) {
    EXPECT_FALSE(Still::staticKind().updates());
    // The flag covers the fixed-step hook too, not just update.
    EXPECT_TRUE(FixedOnly::staticKind().updates());
    EXPECT_TRUE(InheritedUpdate::staticKind().updates()) << "a base's hook counts";
    EXPECT_TRUE(HiddenUpdate::staticKind().updates()) << "a hook out of sight counts";
    auto* hidden = engine().world().createObject("Hidden")->addComponent<HiddenUpdate>();
    engine().step(frame);
    engine().step(frame);
    // Two steps give two updates, so the private hook is really called and not merely reported.
    EXPECT_EQ(hidden->updates, 2);
}
