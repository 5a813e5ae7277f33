// Sequences that wait on tweens, and tweens tied to an owner: neither runs anything on an object
// once it has been destroyed.

#include "platform/tween/TweenManager.h"

#include "TweenFixture.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Sequence.h"

namespace {

// Starts tweens and a sequence on its object, noting each callback and resumption in a journal
// kept outside it; each note reads the component, so one that reaches a destroyed component
// touches freed memory.
class Mover : public Component {
public:
    DECLARE_COMPONENT()

    struct Note {
        std::string what;
        uint64_t frame;
    };

    // Owned by the fixture, so the notes outlive the component. It must be set before the first
    // note, which dereferences it unchecked.
    std::vector<Note>* journal = nullptr;
    Tween moving;
    // One-shot request that moves the kill inside a running frame, instead of between two steps as
    // with a call from the test body.
    bool killInUpdate = false;

    void update() override {
        if (killInUpdate)
            moving.kill();
        killInUpdate = false;
    }

    // Moves this object and waits on it; also moves `other` under this component's ownership.
    Sequence moveAndWait(Transform& other) {
        // Both tweens last 0.5 s and so finish in the same frame. The one on `other` is started
        // first, and the tests expect its callback first. Both callbacks capture a raw `this`, so
        // the owner set here is what has to keep them from running after this component is gone.
        TweenManager& tweens = Engine::current().tweens();
        tweens.moveXBy(other, 1.0f, 0.5f).setOwner(*this).onComplete([this] {
            note("other done");
        });
        moving = tweens.moveXBy(transform(), 1.0f, 0.5f).setOwner(*this).onComplete([this] {
            note("tween done");
        });
        // The wait ends on completion and also on a kill. After a kill the sequence still goes on
        // to its last note, but "tween done" is not written.
        co_await moving;
        note("sequence resumed");
    }

    void note(const std::string& what) {
        journal->push_back(
            {gameObject().name() + ": " + what, Engine::current().world().time().frameCount()});
    }
};

const ComponentKind& Mover::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Mover>("Mover");
    return kind;
}

class TweenWaits : public TweenFixture {
protected:
    Mover& mover() {
        if (!mover_) {
            mover_ = engine().world().createObject("Mover")->addComponent<Mover>();
            mover_->journal = &journal_;
        }
        return *mover_;
    }
    std::vector<std::string> notes() const {
        std::vector<std::string> whats;
        for (const Mover::Note& n : journal_)
            whats.push_back(n.what);
        return whats;
    }

    // Points to a component that belongs to the world. After the engine restarts it must be reset
    // to null, or mover() would hand out the old pointer instead of creating a new component.
    Mover* mover_ = nullptr;
    std::vector<Mover::Note> journal_;
};

} // namespace

TEST_F(TweenWaits, ASequenceWaitingOnATweenGoesOnInTheFrameTheTweenCompletes) {
    Transform& other = object();
    mover().startSequence(mover().moveAndWait(other));
    simulate(1.0f);
    ASSERT_EQ(notes(), (std::vector<std::string>{"Mover: other done", "Mover: tween done",
                                                 "Mover: sequence resumed"}));
    EXPECT_EQ(journal_[2].frame, journal_[1].frame);
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(journal_[1].frame, 30u);
}

TEST_F(TweenWaits, AKilledTweenEndsTheWaitInTheFrameItIsKilledAndAPausedOneDoesNot) {
    Transform& other = object();
    mover().startSequence(mover().moveAndWait(other));
    simulate(0.1f);
    // Paused after 0.1 s, the tween has 0.4 s left. The following second would be ample for it to
    // finish if pausing did not hold it, and the other tween does finish in that time.
    mover().moving.pause();
    simulate(1.0f);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Mover: other done"}));
    mover().killInUpdate = true;
    engine().step(frame);
    ASSERT_EQ(notes(), (std::vector<std::string>{"Mover: other done", "Mover: sequence resumed"}));
    EXPECT_EQ(journal_[1].frame, engine().world().time().frameCount());
}

namespace {

enum class Doomed { Nothing, TheObject, TheComponent };

} // namespace

TEST_F(TweenWaits, DestroyingAnOwnerMidTweenAndMidSequenceRunsNothingOnIt) {
    struct Case {
        Doomed doomed;
        std::vector<std::string> expected;
    };
    // The undisturbed case comes first as a control: it shows that the notes do arrive when
    // nothing is destroyed, so the empty journals of the other two mean something.
    for (const Case& c :
         {Case{Doomed::Nothing,
               {"Mover: other done", "Mover: tween done", "Mover: sequence resumed"}},
          Case{Doomed::TheObject, {}}, Case{Doomed::TheComponent, {}}}) {
        restartEngine();
        mover_ = nullptr;
        journal_.clear();
        Transform& other = object();
        Mover& m = mover();
        m.startSequence(m.moveAndWait(other));
        // Half of the 0.5 s has passed, so both tweens are under way and the sequence is suspended
        // in its wait.
        simulate(0.25f);
        if (c.doomed == Doomed::TheObject)
            engine().world().destroy(m.gameObject());
        else if (c.doomed == Doomed::TheComponent)
            engine().world().destroy(m);
        engine().step(frame);
        // Sampled after the step that follows the destruction. From here on the other object must
        // not move if its tween's owner is gone, while in the control case it ends at 1.
        float otherX = other.position().x;
        simulate(1.0f);
        EXPECT_EQ(notes(), c.expected) << static_cast<int>(c.doomed);
        EXPECT_EQ(engine().tweens().count(), 0u) << static_cast<int>(c.doomed);
        EXPECT_EQ(engine().world().sequences().count(), 0u) << static_cast<int>(c.doomed);
        float expectedX = c.doomed == Doomed::Nothing ? 1.0f : otherX;
        EXPECT_EQ(other.position().x, expectedX)
            << "the tween of another object stops with its owner";
    }
}
