#include "platform/core/Sequence.h"

#include "support/EngineFixture.h"

#include "platform/core/ComponentKind.h"

using namespace platform;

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
    Sequence forever() {
        for (;;) {
            co_await nextFrame();
            mark("tick");
        }
    }
    void update() override { mark("update"); }

private:
    void mark(std::string what) {
        const Time& time = Engine::current().time();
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

} // namespace

TEST_F(Sequences, RunAtOnceUpToTheirFirstWait) {
    auto* s = engine().createObject("S")->addComponent<Sequencer>();
    s->startSequence(s->waitThenMark(1.0f));
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].what, "begin");
}

TEST_F(Sequences, WaitScaledSecondsSoTheTimeScaleSpeedsThemUp) {
    struct Case {
        float timeScale;
        float wait;
        uint64_t expectedFrame;
    };
    for (Case c : {Case{1.0f, 0.5f, 30}, Case{2.0f, 0.5f, 15}, Case{0.5f, 0.25f, 30}}) {
        restartEngine();
        engine().time().setTimeScale(c.timeScale);
        auto* s = engine().createObject("S")->addComponent<Sequencer>();
        s->startSequence(s->waitThenMark(c.wait));
        simulate(1.0f);
        ASSERT_EQ(countOf(*s, "waited"), 1) << "time scale " << c.timeScale;
        auto waited = std::find_if(s->marks.begin(), s->marks.end(),
                                   [](const auto& m) { return m.what == "waited"; });
        EXPECT_EQ(waited->frame, c.expectedFrame) << "time scale " << c.timeScale;
    }
}

TEST_F(Sequences, NextFrameResumesAfterThePerFrameHooksAndEndOfFrameInTheSameFrame) {
    auto* s = engine().createObject("S")->addComponent<Sequencer>();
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
    GameObject* object = engine().createObject("S");
    auto* s = object->addComponent<Sequencer>();
    s->startSequence(s->forever());
    simulate(0.1f);
    long ticks = countOf(*s, "tick");
    EXPECT_GT(ticks, 0);
    object->setActive(false);
    object->setActive(true);
    simulate(0.1f);
    EXPECT_EQ(countOf(*s, "tick"), ticks);
    EXPECT_EQ(engine().sequences().count(), 0u);
}

TEST_F(Sequences, StopWhenAParentIsDeactivated) {
    GameObject* parent = engine().createObject("Parent");
    auto* s = engine().createObject("S", &parent->transform())->addComponent<Sequencer>();
    s->startSequence(s->forever());
    parent->setActive(false);
    EXPECT_EQ(engine().sequences().count(), 0u);
}

TEST_F(Sequences, StopWhenTheirObjectIsDestroyed) {
    GameObject* object = engine().createObject("S");
    auto* s = object->addComponent<Sequencer>();
    s->startSequence(s->forever());
    engine().destroy(*object);
    simulate(0.1f);
    EXPECT_EQ(engine().sequences().count(), 0u);
}
