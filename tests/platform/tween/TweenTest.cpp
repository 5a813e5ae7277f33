/*
 * Exercises tween handles against a running engine: the tests start tweens on a fixture object,
 * advance time with simulate() and check the handle and the object's position. A handle may
 * outlive its tween and then converts to false. With auto-kill off, a completed tween stays alive
 * until kill().
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenFixture.h"

#include <type_traits>

using namespace platform;

// Being trivially copyable rules out a destructor that does work, so dropping or copying a handle
// cannot end its tween.
static_assert(std::is_trivially_copyable_v<Tween>);
static_assert(!std::is_convertible_v<Tween, bool>, "operator bool is explicit");

namespace {

using TweenHandles = TweenFixture;

} // namespace

TEST_F(TweenHandles, AHandleReadsDeadOnceItsTweenEnds) {
    Tween none;
    EXPECT_FALSE(none);
    none.setEase(Ease::Linear).kill();

    Transform& t = object();
    Tween move = tweens().moveXBy(t, 1.0f, 0.2f);
    EXPECT_TRUE(move.isPlaying());
    simulate(0.3f);
    EXPECT_FALSE(move);
    EXPECT_FALSE(move.isPlaying());
}

TEST_F(TweenHandles, AStaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Transform& t = object();
    Tween first = tweens().moveXBy(t, 1.0f, 0.5f);
    first.kill();
    Tween second = tweens().moveYBy(t, 1.0f, 0.5f);
    // The handle is already dead here, so neither call may reach `second`, even if it took over
    // the slot.
    first.kill();
    first.pause();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second.isPlaying());
    simulate(0.6f);
    EXPECT_FLOAT_EQ(t.position().y, 1.0f);
    EXPECT_EQ(t.position().x, 0.0f);
}

TEST_F(TweenHandles, PauseHoldsTheTweenAndPlayResumesIt) {
    Transform& t = object();
    Tween move = tweens().moveXBy(t, 1.0f, 0.5f).setEase(Ease::Linear);
    simulate(0.25f);
    move.pause();
    simulate(1.0f);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    EXPECT_TRUE(move);
    EXPECT_FALSE(move.isPlaying());
    move.play();
    // Half the way was done at the pause; 0.15 s of 0.5 s adds 0.3 and gives 0.8.
    simulate(0.15f);
    EXPECT_NEAR(t.position().x, 0.8f, 1e-4f);
}

TEST_F(TweenHandles, AKeptTweenRestartsFromItsBeginning) {
    Transform& t = object(Vec3(1, 0, 0));
    int completions = 0;
    Tween move =
        tweens().moveXBy(t, 2.0f, 0.5f).setEase(Ease::Linear).setAutoKill(false).onComplete([&] {
            ++completions;
        });
    simulate(0.6f);
    EXPECT_TRUE(move.isComplete());
    EXPECT_FLOAT_EQ(t.position().x, 3.0f);

    move.restart();
    EXPECT_FLOAT_EQ(t.position().x, 1.0f) << "back at the beginning at once";
    simulate(0.25f);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
    simulate(0.3f);
    EXPECT_FLOAT_EQ(t.position().x, 3.0f) << "a relative tween does not drift on restart";
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenHandles, ACallbackMayKillItsOwnKeptTween) {
    Transform& t = object();
    Tween move = tweens().moveXBy(t, 1.0f, 0.2f).setAutoKill(false);
    // The lambda captures `move` by reference, so it is attached once the handle has been
    // assigned.
    move.onComplete([&] { move.kill(); });
    simulate(0.3f);
    EXPECT_FALSE(move);
    EXPECT_EQ(tweens().count(), 0u);
}
