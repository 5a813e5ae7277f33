// The physics step is fixed: a frame runs as many steps as its time holds, at most eight, and a
// long stall (a frame of a second) is not caught up later, so the game never runs away after one.

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

class FixedStepTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        GameObject* object = engine().world().createObject("Moving");
        object->addComponent<Mover>()->velocity = Vec3(1.0f, 0.0f, 0.0f);
        moving_ = object;
    }
    /// Where the object moved by one metre per second of physics steps is.
    float travelled() const { return moving_->transform().position().x; }

    GameObject* moving_ = nullptr;
};

TEST_F(FixedStepTest, AFrameRunsTheStepsItsTimeHoldsUpToEight) {
    struct Case {
        float frame;
        int steps;
    };
    for (Case c : {Case{0.02f, 1}, Case{0.06f, 3}, Case{0.1f, 5}, Case{0.16f, 8}}) {
        SCOPED_TRACE(c.frame);
        TearDown();
        SetUp();
        engine().step(c.frame + 1e-4f);
        EXPECT_NEAR(travelled(), Time::fixedStep * static_cast<float>(c.steps), 1e-5f);
    }
}

TEST_F(FixedStepTest, AStalledFrameRunsEightStepsAndTheRestIsNotCaughtUpLater) {
    engine().step(1.0f);
    EXPECT_NEAR(travelled(), 8 * Time::fixedStep, 1e-5f);
    // A second's stall left 42 steps behind: the frames after it run their own time only.
    for (int i = 0; i < 6; ++i)
        engine().step(frame);
    EXPECT_LE(travelled(), 8 * Time::fixedStep + 6 * frame + Time::fixedStep + 1e-5f);
    EXPECT_GE(travelled(), 8 * Time::fixedStep + 6 * frame - Time::fixedStep - 1e-5f);
}

} // namespace
