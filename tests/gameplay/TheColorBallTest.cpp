/*
 * Follows balls from the moment they are cut until they land on the picture. A ball is taken from
 * the last loop laid out, moved to a chosen X and cut with onFalling(), then watched frame by
 * frame until it is destroyed. The tests compare its path, flight time and landing burst, and the
 * picture manager's count of fallen balls, with what the cut should give.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/PictureManager.h"
#include "gameplay/painting/SpawnSystem.h"
#include "gameplay/painting/TheBlade.h"
#include "gameplay/painting/TheColorBall.h"
#include "platform/render/ParticleSystem.h"

using game::PictureManager;
using game::SpawnSystem;
using game::TheColorBall;

class TheColorBallTest : public PaintingFixture {
protected:
    /// A ball of the last loop laid out, placed at world X = `x`.
    TheColorBall& ballAt(float x) {
        // Needs a loop to have been spawned, so tests simulate a little after opening. The ball
        // keeps its height and depth and stays a child of its loop.
        Transform& loop = SpawnSystem::instance->lastSpawned->transform();
        Transform& ball = *loop.child(0);
        ball.setPosition(Vec3(x, ball.position().y, ball.position().z));
        return *ball.gameObject().getComponent<TheColorBall>();
    }

    struct Flight {
        Vec3 target{0.0f};
        Vec3 last{0.0f};
        int frames = 0;
    };

    /// Cuts `ball` free and follows it until it has landed.
    Flight fly(TheColorBall& ball) {
        Flight flight;
        // The Ref turns false once the ball is destroyed, which is how the landing is noticed.
        // After fly() returns, the caller's plain reference to a landed ball must not be used.
        Ref<TheColorBall> alive = &ball;
        ball.onFalling();
        flight.target = PictureManager::instance->indicator->transform().position();
        // The cap of 600 frames ends the loop if the ball never lands. The position is taken
        // before each step, so `last` is where the ball stood one frame before it went, and
        // comparisons with it need some tolerance.
        while (alive && flight.frames < 600) {
            flight.last = alive->transform().position();
            step();
            ++flight.frames;
        }
        return flight;
    }
};

TEST_F(TheColorBallTest, ACutBallFliesToItsClampedXAtTheIndicatorAndLands) {
    struct Case {
        float cutAt;
        float landsAt;
    };
    // Landing X is kept within -3 and 3: a cut at 5 lands at 3, one at -4 lands at -3, and -1.5 is
    // inside the range and stays.
    for (Case c : {Case{5.0f, 3.0f}, Case{-1.5f, -1.5f}, Case{-4.0f, -3.0f}}) {
        SCOPED_TRACE(c.cutAt);
        restartEngine();
        open();
        simulate(0.5f);
        TheColorBall& ball = ballAt(c.cutAt);
        Rgba color = ball.myColor;
        float flySpeed = ball.flySpeed; // the ball is gone once it has landed
        float landedBefore = PictureManager::instance->currentBallsFallen;
        Flight flight = fly(ball);
        EXPECT_NEAR(flight.last.x, c.landsAt, 0.05f);
        EXPECT_NEAR(flight.last.y, flight.target.y, 0.1f);
        EXPECT_NEAR(flight.last.z, flight.target.z, 0.1f);
        // flySpeed is the flight's duration in seconds, not a velocity: frames flown times the
        // frame time must match it.
        EXPECT_NEAR(static_cast<float>(flight.frames) * frame, flySpeed, 2 * frame);
        EXPECT_GE(PictureManager::instance->currentBallsFallen, landedBefore + 1.0f);
        EXPECT_NE(color, (Rgba{0.0f, 0.0f, 0.0f, 0.0f})) << "its loop tinted it";
    }
}

TEST_F(TheColorBallTest, TheLandingBurstShowsTheBallsColourHalfAUnitAboveTheLanding) {
    open();
    simulate(0.5f);
    TheColorBall& ball = ballAt(0.5f);
    Rgba color = ball.myColor;
    // Taken before the flight, because the ball that holds it is gone afterwards while the burst
    // lives on.
    Ref<GameObject> burst = ball.vfx;
    Flight flight = fly(ball);
    ASSERT_TRUE(burst);
    EXPECT_TRUE(burst->activeSelf());
    EXPECT_EQ(burst->getComponentInChildren<ParticleSystem>()->startColor(), color);
    EXPECT_NEAR(burst->transform().position().y, flight.last.y + 0.5f, 0.1f);
    simulate(1.1f);
    EXPECT_FALSE(burst) << "the burst goes a second after the landing";
}

// Before the blade comes in no other ball lands, so the count shows this ball alone.
TEST_F(TheColorBallTest, ASecondCutStartsNoSecondFlightAndTheBallLandsOnce) {
    open();
    simulate(0.3f);
    TheColorBall& ball = ballAt(1.0f);
    float landed = PictureManager::instance->currentBallsFallen;
    Flight flight = fly(ball);
    EXPECT_NEAR(static_cast<float>(flight.frames) * frame, 0.8f, 2 * frame);
    EXPECT_EQ(PictureManager::instance->currentBallsFallen, landed + 1.0f);
    EXPECT_FALSE(game::TheBlade::instance) << "the blade was not in yet";

    // The first ball has been destroyed, so child 0 is now a different one.
    TheColorBall& other = ballAt(-1.0f);
    other.onFalling();
    // At 0.3 s of a 0.8 s flight the ball is still in the air when it is cut again. The two
    // landings called by hand must then add one to the count between them, giving 2 with the first
    // ball.
    simulate(0.3f);
    other.onFalling();
    other.onFallingOnPicture();
    other.onFallingOnPicture();
    EXPECT_EQ(PictureManager::instance->currentBallsFallen, landed + 2.0f);
}
