/*
 * Checks sequences, which are coroutines that a component starts and the world resumes frame by
 * frame. Starting one runs it at once to its first wait; later frames resume it after the updates
 * or at the end of the frame, depending on what it awaits. The test component notes a mark with
 * the frame number at each step, and the tests compare those marks. Handles refer to a running
 * sequence without owning it, and a sequence also ends when its component's object is deactivated
 * or destroyed.
 */
#include "platform/core/Sequence.h"

#include "support/EngineFixture.h"

#include "platform/core/ComponentKind.h"

#include <type_traits>

using namespace platform;

// A handle can be copied like a plain value, and one can exist before there is a sequence to refer
// to.
static_assert(std::is_trivially_copyable_v<SequenceHandle>);
static_assert(std::is_default_constructible_v<SequenceHandle>);

namespace {

// Records the frame and time at which each step of its sequences runs.
class Sequencer : public Component {
public:
    DECLARE_COMPONENT()

    struct Mark {
        std::string what;
        uint64_t frame;
        double time;
    };
    std::vector<Mark> marks;

    Sequence waitThenMark(float seconds) {
        mark("begin");
        co_await waitSeconds(seconds);
        mark("waited");
    }
    Sequence frames() {
        mark("begin");
        co_await nextFrame();
        mark("next");
        co_await endOfFrame();
        mark("end");
    }
    // Taken by value because the coroutine keeps its own copy. A reference to the caller's
    // temporary would dangle after the first wait.
    Sequence forever(std::string tick = "tick") {
        for (;;) {
            // Waits before it marks, so starting it leaves no tick. The loop has no exit; the
            // sequence has to be stopped from outside.
            co_await nextFrame();
            mark(tick);
        }
    }
    Sequence waitFor(SequenceHandle other) {
        mark("begin");
        co_await other;
        mark("after");
    }
    // Waits for the handle kept in `worker`, which may be started after this sequence.
    Sequence waitForWorker() {
        // This first wait gives the test time to set `worker`, which is read when the sequence
        // resumes.
        co_await nextFrame();
        co_await worker;
        mark("after");
    }
    Sequence waitForFlag() {
        // The condition reads members through `this`, so it must not be checked after the
        // component is gone. The counter shows how often it is called.
        co_await waitUntil([this] {
            ++checks;
            return flag;
        });
        mark("flag");
    }
    void update() override {
        mark("update");
        // The count is raised before it is compared, so the first update is number 1 and the
        // default of -1 is not reached.
        if (++updates == raiseFlagAtUpdate)
            flag = true;
    }

    SequenceHandle worker;
    int updates = 0;
    int raiseFlagAtUpdate = -1;
    bool flag = false;
    int checks = 0;

private:
    void mark(std::string what) {
        const Time& time = Engine::current().world().time();
        marks.push_back({std::move(what), time.frameCount(), time.time()});
    }
};

const ComponentKind& Sequencer::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Sequencer>("Sequencer");
    return kind;
}

using Sequences = EngineFixture;

long countOf(const Sequencer& s, const std::string& what) {
    return std::count_if(s.marks.begin(), s.marks.end(),
                         [&](const auto& m) { return m.what == what; });
}

// The frame of the first mark `what`; 0 when there is none.
uint64_t frameOf(const Sequencer& s, const std::string& what) {
    // Since a missing mark gives 0, two missing marks would look equal. A test that compares two
    // frames should first make sure the marks exist.
    auto found =
        std::find_if(s.marks.begin(), s.marks.end(), [&](const auto& m) { return m.what == what; });
    return found == s.marks.end() ? 0 : found->frame;
}

} // namespace

TEST_F(Sequences, RunAtOnceUpToTheirFirstWait) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    s->startSequence(s->waitThenMark(1.0f));
    // No step has run, so the mark was made inside startSequence.
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].what, "begin");
}

TEST_F(Sequences, WaitScaledSecondsSoTheTimeScaleSpeedsThemUp) {
    struct Case {
        float timeScale;
        float wait;
        uint64_t expectedFrame;
    };
    // At 60 frames a second, 0.5 s takes 30 frames at normal speed and 15 at double speed. At half
    // speed, 0.25 s takes 0.5 real seconds, so 30 frames again.
    for (Case c : {Case{1.0f, 0.5f, 30}, Case{2.0f, 0.5f, 15}, Case{0.5f, 0.25f, 30}}) {
        // The expected values are absolute frame numbers, so each case needs a count that begins
        // anew.
        restartEngine();
        engine().world().time().setTimeScale(c.timeScale);
        auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
        s->startSequence(s->waitThenMark(c.wait));
        simulate(1.0f);
        // Must come before the search below, whose result is dereferenced.
        ASSERT_EQ(countOf(*s, "waited"), 1) << "time scale " << c.timeScale;
        auto waited = std::find_if(s->marks.begin(), s->marks.end(),
                                   [](const auto& m) { return m.what == "waited"; });
        EXPECT_EQ(waited->frame, c.expectedFrame) << "time scale " << c.timeScale;
    }
}

TEST_F(Sequences, NextFrameResumesAfterThePerFrameHooksAndEndOfFrameInTheSameFrame) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    // Frame 1 passes before the start, so `begin` carries its number. In frame 2 the update runs
    // first, then the sequence resumes for `next`, and its last wait ends within the same frame.
    engine().step(frame);
    s->startSequence(s->frames());
    engine().step(frame);
    std::vector<std::string> order;
    for (const auto& m : s->marks)
        order.push_back(m.what + "@" + std::to_string(m.frame));
    EXPECT_EQ(order,
              (std::vector<std::string>{"update@1", "begin@1", "update@2", "next@2", "end@2"}));
}

TEST_F(Sequences, StopWhenTheirObjectIsDeactivatedEvenIfItComesBack) {
    GameObject* object = engine().world().createObject("S");
    auto* s = object->addComponent<Sequencer>();
    s->startSequence(s->forever());
    simulate(0.1f);
    long ticks = countOf(*s, "tick");
    EXPECT_GT(ticks, 0);
    // Off and on again with no frame between. The sequence must already end at the deactivation,
    // as being active again does not bring it back.
    object->setActive(false);
    object->setActive(true);
    simulate(0.1f);
    EXPECT_EQ(countOf(*s, "tick"), ticks);
    EXPECT_EQ(engine().world().sequences().count(), 0u);
}

TEST_F(Sequences, StopWhenAParentIsDeactivated) {
    GameObject* parent = engine().world().createObject("Parent");
    auto* s = engine().world().createObject("S", &parent->transform())->addComponent<Sequencer>();
    s->startSequence(s->forever());
    parent->setActive(false);
    // Read without a step, so the sequences below the parent end inside setActive.
    EXPECT_EQ(engine().world().sequences().count(), 0u);
}

TEST_F(Sequences, StopWhenTheirObjectIsDestroyed) {
    GameObject* object = engine().world().createObject("S");
    auto* s = object->addComponent<Sequencer>();
    s->startSequence(s->forever());
    engine().world().destroy(*object);
    simulate(0.1f);
    EXPECT_EQ(engine().world().sequences().count(), 0u);
}

TEST_F(Sequences, AHandleStopsItsOwnSequenceAndNoOther) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    SequenceHandle a = s->startSequence(s->forever("a"));
    SequenceHandle b = s->startSequence(s->forever("b"));
    simulate(0.1f);
    ASSERT_TRUE(a.isRunning());
    a.stop();
    EXPECT_FALSE(a.isRunning());
    EXPECT_TRUE(b.isRunning());
    long ticksOfA = countOf(*s, "a");
    long ticksOfB = countOf(*s, "b");
    simulate(0.1f);
    EXPECT_EQ(countOf(*s, "a"), ticksOfA);
    // 0.1 s is 6 frames, and the loop ticks once a frame.
    EXPECT_EQ(countOf(*s, "b"), ticksOfB + 6);
    a.stop();
    SequenceHandle().stop();
    EXPECT_TRUE(b.isRunning()) << "stopping an ended or empty handle does nothing";
    EXPECT_EQ(engine().world().sequences().count(), 1u);
}

TEST_F(Sequences, AStaleHandleDoesNotReachTheSequenceThatReusedItsSlot) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    // Ends after 0.05 s, well within the 0.1 s simulated, so its slot is free for the next
    // sequence.
    SequenceHandle finished = s->startSequence(s->waitThenMark(0.05f));
    simulate(0.1f);
    ASSERT_FALSE(finished.isRunning());
    SequenceHandle next = s->startSequence(s->forever());
    finished.stop();
    EXPECT_TRUE(next.isRunning());
}

TEST_F(Sequences, AHandleReadsEndedOnceItsOwnerIsDestroyed) {
    GameObject* object = engine().world().createObject("S");
    auto* s = object->addComponent<Sequencer>();
    SequenceHandle handle = s->startSequence(s->forever());
    engine().world().destroy(*object);
    EXPECT_TRUE(handle.isRunning()) << "until the end of the frame";
    engine().step(frame);
    EXPECT_FALSE(handle);
}

TEST_F(Sequences, AwaitingAnotherSequenceGoesOnInTheFrameItFinishes) {
    // Whichever of the two is resumed first, the waiter must go on in the frame in which the
    // worker ends.
    for (bool waiterFirst : {false, true}) {
        restartEngine();
        auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
        if (waiterFirst) {
            // Resumed before the worker in each pass, so it learns of the end at the end of
            // the frame.
            s->startSequence(s->waitForWorker());
            s->worker = s->startSequence(s->waitThenMark(0.25f));
        } else {
            s->worker = s->startSequence(s->waitThenMark(0.25f));
            s->startSequence(s->waitFor(s->worker));
        }
        simulate(0.5f);
        // Rules out the case where neither mark exists and both frames read as 0.
        ASSERT_EQ(countOf(*s, "after"), 1) << "waiter first: " << waiterFirst;
        EXPECT_EQ(frameOf(*s, "after"), frameOf(*s, "waited")) << "waiter first: " << waiterFirst;
    }
}

TEST_F(Sequences, AwaitingAStoppedSequenceGoesOnInTheNextFrame) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    SequenceHandle worker = s->startSequence(s->forever());
    s->startSequence(s->waitFor(worker));
    simulate(0.1f);
    EXPECT_EQ(countOf(*s, "after"), 0);
    // Stopped between frames, so there is no frame of its own end in which the waiter could go on.
    // It resumes in the one stepped next.
    worker.stop();
    engine().step(frame);
    EXPECT_EQ(countOf(*s, "after"), 1);
    EXPECT_EQ(frameOf(*s, "after"), engine().world().time().frameCount());
}

TEST_F(Sequences, AwaitingAnEndedSequenceDoesNotWait) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    s->startSequence(s->waitFor(SequenceHandle()));
    // An empty handle counts as ended, so the sequence runs straight through the wait inside
    // startSequence.
    EXPECT_EQ(countOf(*s, "after"), 1);
}

TEST_F(Sequences, WaitUntilChecksOncePerFrameAfterTheUpdatesAndGoesOnInTheFrameItHolds) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    // Frame 1 runs update 1, and the start then makes check 1. Frame 2 checks again in vain, and
    // in frame 3 the update raises the flag before check 3 finds it.
    s->raiseFlagAtUpdate = 3;
    engine().step(frame);
    s->startSequence(s->waitForFlag());
    EXPECT_EQ(s->checks, 1) << "checked when the sequence reaches it";
    // Runs on to frame 7, so that further checks after the condition held would show in the count.
    simulate(0.1f);
    EXPECT_EQ(frameOf(*s, "flag"), 3u) << "the update of frame 3 raised it";
    EXPECT_EQ(s->checks, 3) << "once more in frames 2 and 3, never after";
}

TEST_F(Sequences, WaitUntilAConditionThatHoldsDoesNotWait) {
    auto* s = engine().world().createObject("S")->addComponent<Sequencer>();
    s->flag = true;
    s->startSequence(s->waitForFlag());
    EXPECT_EQ(countOf(*s, "flag"), 1);
    // The sequence ran to its end inside startSequence, which leaves none to resume.
    EXPECT_EQ(engine().world().sequences().count(), 0u);
}
