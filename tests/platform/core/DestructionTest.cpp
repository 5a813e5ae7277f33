/*
 * Checks when destruction takes effect and what goes with the destroyed object. A call to destroy
 * queues the work, with or without a delay, and stepping the engine carries it out at the end of a
 * frame; destroyImmediate does not wait. The tests watch this through handles, which turn empty
 * once their target is gone, and through the recorders' journal. The rest covers instance ids and
 * the work still queued when an engine ends.
 */
#include "support/EngineFixture.h"
#include "support/Recorder.h"

#include "platform/core/ComponentKind.h"
#include "platform/mesh/Mesh.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace platform;

using Destruction = EngineFixture;

TEST_F(Destruction, HappensAtTheEndOfTheFrameAndEmptiesEveryHandleToTheObjectAndItsComponents) {
    GameObject* object = engine().world().createObject("Ball");
    Ref<GameObject> ref(object);
    Ref<Transform> transform(&object->transform());
    engine().world().destroy(*object);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    engine().step(frame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    // The handle once had a target, yet it compares equal to one that never did.
    EXPECT_TRUE(ref == Ref<GameObject>()) << "equal to the null handle";
}

TEST_F(Destruction, AfterADelayInScaledSeconds) {
    Ref<GameObject> ref(engine().world().createObject("Effect"));
    // At double speed the delay of 1 scaled second takes 0.5 real seconds, which lies between the
    // checks at 0.45 and 0.55.
    engine().world().time().setTimeScale(2.0f);
    engine().world().destroy(*ref, 1.0f);
    simulate(0.45f);
    EXPECT_TRUE(ref) << "0.9 scaled seconds have passed";
    simulate(0.1f);
    EXPECT_FALSE(ref) << "1.1 scaled seconds have passed";
}

TEST_F(Destruction, OfAnObjectTakesItsChildrenAndComponentsAndRunsTheirHooks) {
    registerTestKinds(engine());
    Recorder::journal().clear();
    GameObject* parent = engine().world().createObject("Parent");
    GameObject* child = engine().world().createObject("Child", &parent->transform());
    // The recorder sits on the child while the parent is destroyed, so its hooks show that
    // destruction reaches down the tree.
    Ref<Recorder> recorder(child->addComponent<Recorder>());
    engine().step(frame);
    Recorder::journal().clear();

    engine().world().destroy(*parent);
    engine().step(frame);

    EXPECT_FALSE(recorder);
    // The update comes first because the object lives through the frame in which it is destroyed.
    // Disable then runs before destroy.
    EXPECT_EQ(Recorder::journalWithout("fixedUpdate"),
              (std::vector<std::string>{"Child:update", "Child:disable", "Child:destroy"}));
    EXPECT_TRUE(engine().world().roots().empty());
}

TEST_F(Destruction, OfAComponentLeavesItsObject) {
    registerTestKinds(engine());
    GameObject* object = engine().world().createObject("Holder");
    Ref<Recorder> recorder(object->addComponent<Recorder>());
    engine().world().destroy(*recorder);
    engine().step(frame);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object->components().size(), 1u) << "only the Transform is left";
}

TEST_F(Destruction, TwiceInAFrameIsHarmless) {
    Ref<GameObject> ref(engine().world().createObject("Ball"));
    engine().world().destroy(*ref);
    // Both calls come before the step, while the object is still alive and the handle can be
    // dereferenced.
    engine().world().destroy(*ref);
    engine().step(frame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 0u);
}

TEST(InstanceId, IsUniqueAmongLiveObjects) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    std::vector<int32_t> ids;
    GameObject* kept = engine.world().createObject("Kept");
    for (int i = 0; i < 100; ++i) {
        GameObject* object = engine.world().createObject("O");
        // Even turns destroy their object at once, which gives later objects a chance to take over
        // freed ids. The 50 odd turns add two ids each, and the kept object brings the total to
        // 102. Ids of destroyed objects are left out, since uniqueness is checked among live ones.
        if (i % 2 == 0) {
            engine.world().destroyImmediate(*object);
            continue;
        }
        ids.push_back(object->instanceId());
        ids.push_back(object->transform().instanceId());
    }
    ids.push_back(kept->instanceId());
    ids.push_back(kept->transform().instanceId());
    std::sort(ids.begin(), ids.end());
    // Sorting puts equal ids side by side, so finding no equal neighbours means there are no
    // duplicates.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(InstanceId, StartsAgainWhenNoObjectIsAlive) {
    auto firstIds = [] {
        EngineOptions options;
        options.echoLog = false;
        Engine engine(options);
        GameObject* object = engine.world().createObject("O");
        // The ids are copied into the pair before the engine goes out of scope and takes the
        // object with it.
        return std::pair(object->instanceId(), object->transform().instanceId());
    };
    const auto first = firstIds();
    EXPECT_EQ(firstIds(), first) << "a second engine made after the first went";
}

/// Queues the destruction of a run-time mesh from its destruction hook, as an owner of one does.
class MeshOwner : public Component {
public:
    DECLARE_COMPONENT()

    void onDestroy() override { Engine::current().world().destroy(*mesh); }
    // Must hold a live mesh when onDestroy runs, because the hook dereferences it without a check.
    Ref<Mesh> mesh;
};

const ComponentKind& MeshOwner::staticKind() {
    static const ComponentKind kind = ComponentKind::define<MeshOwner>("MeshOwner");
    return kind;
}

TEST_F(Destruction, PendingOnesAreCarriedOutWhenTheEngineEnds) {
    Ref<Mesh> delayed(ObjectTable::adopt(std::make_unique<Mesh>()));
    // A single frame is stepped below, so the 10 seconds cannot run out and the end of the engine
    // must do the work.
    engine().world().destroy(*delayed, 10.0f);
    GameObject* owner = engine().world().createObject("Owner");
    Ref<Mesh> owned(ObjectTable::adopt(std::make_unique<Mesh>()));
    owner->addComponent<MeshOwner>()->mesh = owned;
    engine().step(frame);

    // Ending the engine runs the owner's hook, which queues one more destruction.
    // Engine::current() must still work at that point, and the queue has to be emptied after the
    // hooks.
    engine_.reset();

    EXPECT_FALSE(delayed) << "a delay does not outlive the engine";
    EXPECT_FALSE(owned) << "queued by a hook that ran while the engine ended";
    // Gives the fixture an engine again in place of the one ended above.
    engine_ = std::make_unique<Engine>(options());
}
