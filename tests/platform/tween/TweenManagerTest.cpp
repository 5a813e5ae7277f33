/*
 * Checks tweens from start to finish through a running engine: a test places an object, starts
 * tweens on it through the manager, advances time and compares the object with values worked out
 * by hand. Time moves only through simulate and step, so whatever is chained onto a tween before
 * them is in place for its first frame. Most checks read the target itself, while the manager's
 * count and the tween handles tell whether a tween is still held. Steps are a sixtieth of a
 * second, and many tests simulate slightly longer than the tween lasts so that rounding in the
 * summed time cannot leave it unfinished.
 */
#include "platform/tween/TweenManager.h"

#include "platform/tween/TweenFixture.h"
#include "platform/ui/Image.h"
#include "support/ExpectNear.h"

#include <algorithm>

using namespace platform;

namespace {

using Tweens = TweenFixture;

} // namespace

TEST_F(Tweens, MoveReachesTheWorldPositionWithOutQuadByDefault) {
    Transform& parent = object(Vec3(10, 0, 0));
    parent.setLocalScale(Vec3(2.0f));
    // The child starts at its parent's world position, so its local position is zero. At world x =
    // 14 the parent's offset and scale give (14 - 10) / 2 = 2 locally, which tells a world move
    // from a local one.
    Transform& t = object(Vec3(10, 0, 0), &parent);
    tweens().move(t, Vec3(14, 0, 0), 0.5f);

    simulate(0.25f);
    // Half time of out-quad is 3/4 of the way.
    expectNear(t.position(), Vec3(13, 0, 0));
    simulate(0.25f);
    expectNear(t.position(), Vec3(14, 0, 0));
    expectNear(t.localPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(tweens().count(), 0u);
}

// Each tween must write its own axis only, or the last one would undo the others. Halfway, x is 1
// + 1 = 2 and y is 1 + 7.5 = 8.5, while z, whose target is absolute, is midway between 1 and -3,
// at -1.
TEST_F(Tweens, RelativeAxisMovesOfOneObjectAddUp) {
    Transform& t = object(Vec3(1, 1, 1));
    tweens().moveYBy(t, 15.0f, 0.5f).setEase(Ease::Linear);
    tweens().moveXBy(t, 2.0f, 0.5f).setEase(Ease::Linear);
    tweens().moveZ(t, -3.0f, 0.5f).setEase(Ease::Linear);

    simulate(0.25f);
    expectNear(t.position(), Vec3(2, 8.5f, -1));
    simulate(0.3f);
    expectNear(t.position(), Vec3(3, 16, -3));
}

TEST_F(Tweens, MoveByIsRelativeToWhereTheTweenStarts) {
    Transform& t = object(Vec3(0, 0, 5));
    tweens().moveBy(t, Vec3(0, 0, 10), 0.5f);
    simulate(0.6f);
    expectNear(t.position(), Vec3(0, 0, 15));
}

TEST_F(Tweens, FromModeJumpsAtOnceAndRunsToTheEnd) {
    Transform& blade = object();
    blade.setLocalScale(Vec3(1.5f));
    Transform& panel = object(Vec3(0, 40, 0));
    // The current scale is read as the end value before from() makes the object jump to zero; the
    // same order holds for the panel's height below.
    tweens().scale(blade, blade.localScale(), 0.4f).from(Vec3(0.0f)).setEase(Ease::OutBack);
    tweens().moveY(panel, panel.position().y, 0.5f).from(-1000.0f).setEase(Ease::OutBack);

    // Checked before any frame has run, since the jump must not wait for the first update.
    expectNear(blade.localScale(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(panel.position().y, -1000.0f);

    simulate(0.6f);
    expectNear(blade.localScale(), Vec3(1.5f));
    EXPECT_NEAR(panel.position().y, 40.0f, 1e-3f);
}

// The peak is sampled once a frame and can miss the true top of the curve, so the bound sits a
// little below it. Thirty frames are 0.5 s, enough to finish the 0.4 s tween.
TEST_F(Tweens, OutBackOvershootsItsEndOnTheWay) {
    Transform& t = object();
    tweens().scale(t, Vec3(1.0f), 0.4f).from(Vec3(0.0f)).setEase(Ease::OutBack);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        engine().step(frame);
        peak = std::max(peak, t.localScale().x);
    }
    EXPECT_GT(peak, 1.08f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

namespace {

struct LoopCase {
    LoopType type;
    float yawAfterQuarterSecond; // two thirds into the second loop of 180 degrees
    float yawAtEnd;
};

class LoopTypes : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

} // namespace

// After 0.25 s the second loop has turned 0.1 / 0.15 of 180, or 120 degrees. Incremental adds this
// to the first turn (300), Restart begins again from zero (120) and Yoyo runs back from 180 (60).
// At the end Incremental stands at 360, which yaw reports as 0.
TEST_P(LoopTypes, TwoHalfTurnLoopsFollowTheirLoopType) {
    const LoopCase& c = GetParam();
    Transform& t = object();
    bool completed = false;
    tweens()
        .rotateBy(t, Vec3(0, 180, 0), 0.15f)
        .setLoops(2, c.type)
        .setEase(Ease::Linear)
        .onComplete([&] { completed = true; });

    simulate(0.25f);
    EXPECT_NEAR(yaw(t), c.yawAfterQuarterSecond, 0.1f);
    EXPECT_FALSE(completed);
    simulate(0.1f);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(yaw(t), c.yawAtEnd, 0.1f);
    EXPECT_NEAR(t.up().y, 1.0f, 1e-5f) << "the turn is about world up";
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopTypes,
                         ::testing::Values(LoopCase{LoopType::Incremental, 300.0f, 0.0f},
                                           LoopCase{LoopType::Restart, 120.0f, 180.0f},
                                           LoopCase{LoopType::Yoyo, 60.0f, 0.0f}));

// One and a half loops of 2 lead from 1 to 4, and all three lead to 7.
TEST_F(Tweens, IncrementalLoopsAddUp) {
    Transform& t = object(Vec3(1, 0, 0));
    tweens().moveXBy(t, 2.0f, 0.1f).setLoops(3, LoopType::Incremental).setEase(Ease::Linear);
    simulate(0.15f);
    EXPECT_NEAR(t.position().x, 4.0f, 1e-3f);
    simulate(0.2f);
    EXPECT_NEAR(t.position().x, 7.0f, 1e-5f);
}

// The return trip counts as a loop of its own, so two loops of 0.5 s last one second and end at
// the start scale.
TEST_F(Tweens, YoyoGoesOutAndReturns) {
    Transform& t = object();
    tweens().scale(t, Vec3(2.0f), 0.5f).setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);
    simulate(0.5f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-3f);
    simulate(0.25f);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
    simulate(0.3f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(Tweens, InfiniteLoopsKeepRunning) {
    Transform& t = object();
    Tween spin = tweens().rotateBy(t, Vec3(0, 90, 0), 0.5f).setLoops(-1, LoopType::Incremental);
    spin.setEase(Ease::Linear);
    simulate(10.25f);
    EXPECT_TRUE(spin.isPlaying());
    // 10.25 s are 20.5 loops of 90 degrees, 1845 in all; five full turns are taken off because yaw
    // stays below 360, leaving 45.
    EXPECT_NEAR(yaw(t), 90.0f * 20.5f - 360.0f * 5.0f, 0.5f);
}

// One frame spans more than 1e28 of these loops, far beyond a 64-bit count, so they cannot be
// stepped through one by one. Where the endless yoyo stands is then arbitrary, and only its range
// is checked; the counted tween must still finish at its end value.
TEST_F(Tweens, TinyLoopsEndManyTimesAFrameWithoutStallingIt) {
    Transform& t = object();
    Tween yoyo = tweens().scale(t, Vec3(2.0f), 1e-30f).setLoops(-1, LoopType::Yoyo);
    Transform& u = object();
    Tween counted = tweens().scale(u, Vec3(3.0f), 1e-30f).setLoops(1000, LoopType::Restart);

    simulate(1.0f);

    EXPECT_TRUE(yoyo.isPlaying());
    EXPECT_GE(t.localScale().x, 1.0f);
    EXPECT_LE(t.localScale().x, 2.0f);
    EXPECT_FALSE(counted.isAlive()) << "a thousand loops end within the first frame";
    EXPECT_FLOAT_EQ(u.localScale().x, 3.0f);
}

namespace {

struct PunchCase {
    // At 1 the punch swings to the far side of the start as well; at 0 it stays on the side of the
    // punch.
    float elasticity;
    bool swingsPastTheStart;
};

class Punches : public TweenFixture, public ::testing::WithParamInterface<PunchCase> {};

} // namespace

TEST_P(Punches, PunchOfScaleSwingsAndReturnsToItsStart) {
    Transform& t = object();
    t.setLocalScale(Vec3(1.0f));
    tweens().punchScale(t, Vec3(-0.1f), 0.3f, 10, GetParam().elasticity).setEase(Ease::OutBack);
    float lowest = 1.0f;
    float highest = 1.0f;
    // 17 frames are about 0.283 s, just short of the 0.3 s punch, so the extremes are taken while
    // it is still swinging. The simulate after the loop carries it over the end.
    for (int i = 0; i < 17; ++i) {
        engine().step(frame);
        lowest = std::min(lowest, t.localScale().x);
        highest = std::max(highest, t.localScale().x);
        EXPECT_EQ(t.localScale().x, t.localScale().z) << "all axes punch alike";
    }
    EXPECT_LT(lowest, 0.93f) << "the punch goes most of its way";
    // The margin of 0.001 keeps rounding around the start scale from counting as a swing.
    EXPECT_EQ(highest > 1.001f, GetParam().swingsPastTheStart);
    simulate(0.1f);
    EXPECT_EQ(t.localScale(), Vec3(1.0f));
    EXPECT_EQ(tweens().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Punches,
                         ::testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}));

TEST_F(Tweens, PunchOfRotationReturnsToItsStartRotation) {
    Transform& t = object();
    t.setLocalEulerAngles(Vec3(10, 20, 30));
    Quat start = t.localRotation();
    tweens().punchRotation(t, Vec3(-6, -6, -6), 0.3f, 10, 1.0f).setEase(Ease::OutBack);
    float widest = 0.0f;
    for (int i = 0; i < 17; ++i) {
        engine().step(frame);
        // Multiplying by the inverse of the start leaves only the turn made since then, whose
        // angle measures the punch whatever the start rotation was.
        widest =
            std::max(widest, glm::degrees(glm::angle(glm::inverse(start) * t.localRotation())));
    }
    // (-6, -6, -6) degrees turn by about 10.4 degrees in all.
    EXPECT_GT(widest, 7.0f);
    simulate(0.1f);
    // Compared exactly: the punch must put back the stored start and not a rotation that is merely
    // close to it.
    EXPECT_EQ(t.localRotation(), start);
}

// From (1, 0, 1) the point lies along (3, 0, 3), a yaw of 45 degrees. Three quarters of that,
// 33.75, is due at half time.
TEST_F(Tweens, LookAtTurnsForwardToThePointWithUpKeptUp) {
    Transform& t = object(Vec3(1, 0, 1));
    tweens().lookAt(t, Vec3(4, 0, 4), 0.5f);
    simulate(0.25f);
    EXPECT_NEAR(yaw(t), 45.0f * 0.75f, 0.05f) << "out-quad at half time, along the shortest turn";
    simulate(0.3f);
    expectNear(t.forward(), glm::normalize(Vec3(1, 0, 1)));
    expectNear(t.up(), Vec3(0, 1, 0));
}

TEST_F(Tweens, LookAtTakesItsDirectionWhenItsDelayHasPassed) {
    Transform& t = object();
    tweens().lookAt(t, Vec3(0, 0, -10), 0.5f).setDelay(0.5f);
    simulate(0.25f);
    // Moved during the delay, so the point now lies towards +x. A direction taken when the tween
    // was made would have been -z.
    t.setPosition(Vec3(-10, 0, -10));
    simulate(1.0f);
    expectNear(t.forward(), Vec3(1, 0, 0));
}

TEST_F(Tweens, ADelayedTweenStartsFromWhereItsTargetStandsAfterTheDelay) {
    Transform& t = object();
    tweens().moveXBy(t, 1.0f, 0.5f).setDelay(0.5f);
    simulate(0.25f);
    EXPECT_EQ(t.position().x, 0.0f);
    t.setPosition(Vec3(5, 0, 0));
    // Brings the time to 0.75 s, 0.25 s into the move, so x must lie between the new start 5 and
    // its end 6. A start taken at creation would have led to 1 instead.
    simulate(0.5f);
    EXPECT_GT(t.position().x, 5.0f);
    EXPECT_LT(t.position().x, 6.0f);
    simulate(0.3f);
    EXPECT_NEAR(t.position().x, 6.0f, 1e-5f);
}

// Twenty frames last a third of a second, so none of the 0.5 s tweens has ended and all twenty are
// still held. The gap shrinks by (29/30)^2 a frame, which leaves (29/30)^40, about 0.26, and a
// fill near 0.74.
TEST_F(Tweens, TheNewestFillTweenShows) {
    // A fill that starts a new 0.5 s tween towards 1 from where it stands on every frame covers
    // the first frame's share of the ease each frame: 1 - (29/30)^2 of the remaining gap.
    Image* picture = engine().world().createObject("Picture")->addComponent<Image>();
    picture->setFillAmount(0.0f);
    constexpr int frames = 20;
    for (int i = 0; i < frames; ++i) {
        tweens().fill(*picture, 1.0f, 0.5f);
        engine().step(frame);
    }
    float share = applyEase(Ease::OutQuad, 1.0f / 30.0f);
    EXPECT_NEAR(share, 1.0f - (29.0f / 30.0f) * (29.0f / 30.0f), 1e-5f);
    EXPECT_NEAR(picture->fillAmount(), 1.0f - std::pow(1.0f - share, static_cast<float>(frames)),
                1e-4f);
    EXPECT_EQ(tweens().count(), static_cast<size_t>(frames));
}

// OutBack would carry the fill beyond 1 before settling. The exact comparison of the highest value
// shows that it is held at 1 on the way and not only at the end.
TEST_F(Tweens, AFillOvershootIsKeptWithinOne) {
    Image* picture = engine().world().createObject("Picture")->addComponent<Image>();
    picture->setFillAmount(0.5f);
    tweens().fill(*picture, 1.0f, 0.5f).setEase(Ease::OutBack);
    float highest = 0.0f;
    for (int i = 0; i < 31; ++i) {
        engine().step(frame);
        highest = std::max(highest, picture->fillAmount());
    }
    EXPECT_EQ(highest, 1.0f);
    EXPECT_EQ(picture->fillAmount(), 1.0f);
}

// The end of a punch is its start scale, and the delayed move ends 2 from where the button stands.
// The one tween left belongs to the other object. The last second outlasts the delay, so a delayed
// move that was still held would push the button beyond 2.
TEST_F(Tweens, CompleteAllPutsATargetAtItsEndWithoutCallbacks) {
    Transform& button = object();
    Transform& other = object();
    int callbacks = 0;
    tweens().punchScale(button, Vec3(-0.1f), 0.3f).onComplete([&] { ++callbacks; });
    tweens().moveXBy(button, 2.0f, 0.5f).setDelay(1.0f).onComplete([&] { ++callbacks; });
    tweens().moveXBy(other, 2.0f, 0.5f);
    simulate(0.1f);

    tweens().completeAll(button);
    EXPECT_EQ(button.localScale(), Vec3(1.0f));
    EXPECT_FLOAT_EQ(button.position().x, 2.0f) << "a tween still in its delay completes too";
    EXPECT_EQ(tweens().count(), 1u);
    simulate(1.0f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(button.position().x, 2.0f);
    EXPECT_FLOAT_EQ(other.position().x, 2.0f) << "other targets run on";
}

TEST_F(Tweens, KillAllStopsATargetWhereItStands) {
    Transform& t = object();
    bool completed = false;
    tweens().moveXBy(t, 2.0f, 0.5f).onComplete([&] { completed = true; });
    simulate(0.25f);
    // Read just before the kill and compared exactly afterwards, since killing must neither jump
    // to the end nor let another frame move the object.
    float x = t.position().x;
    tweens().killAll(t);
    simulate(0.5f);
    EXPECT_EQ(t.position().x, x);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(Tweens, ATweenOfADestroyedTargetIsDroppedSilently) {
    GameObject* ball = engine().world().createObject("Ball");
    bool completed = false;
    Tween flight =
        tweens().move(ball->transform(), Vec3(3, 0, 0), 0.5f).onComplete([&] { completed = true; });
    simulate(0.1f);
    engine().world().destroy(*ball);
    simulate(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(flight);
    EXPECT_EQ(tweens().count(), 0u);
    // A handle whose tween is gone must accept further calls and ignore them; neither the new
    // callback nor restart may bring the tween back.
    flight.setEase(Ease::Linear).setDelay(1.0f).onComplete([&] { completed = true; });
    flight.restart();
    simulate(1.0f);
    EXPECT_FALSE(completed);
}

// At scale 2, 0.25 s of frames count as 0.5 s, half the tween. Scale 0 holds it there, and the
// last 0.3 s count as 0.6, more than the half still to go.
TEST_F(Tweens, TimeScaleSpeedsTweensUp) {
    Transform& t = object();
    bool completed = false;
    tweens().moveXBy(t, 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { completed = true; });
    engine().world().time().setTimeScale(2.0f);
    simulate(0.25f);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    engine().world().time().setTimeScale(0.0f);
    simulate(1.0f);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    engine().world().time().setTimeScale(2.0f);
    simulate(0.3f);
    EXPECT_TRUE(completed);
}

TEST_F(Tweens, CallbacksMayStartTheNextTween) {
    Transform& t = object();
    std::vector<std::string> steps;
    tweens().moveXBy(t, 1.0f, 0.2f).onComplete([&] {
        steps.push_back("first");
        // Started while the manager is still running the first tween's callback, so the manager
        // has to cope with a new tween at that moment. The two last 0.4 s together, within the 0.5
        // simulated, and the callbacks' captured locals live until then.
        tweens().moveYBy(t, 1.0f, 0.2f).onComplete([&] { steps.push_back("second"); });
    });
    simulate(0.5f);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    expectNear(t.position(), Vec3(1, 1, 0));
}
