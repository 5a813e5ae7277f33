/*
 * Builds loops of coloured balls in code, without a scene file, and checks how a gradient is
 * spread over them. Each ball's colour must arrive both in the ball itself and in the property
 * block its renderer draws with.
 */
#include "support/EngineFixture.h"

#include "feedback/FeedbackKinds.h"
#include "feedback/MaterialPropertyBlockSetting.h"
#include "gameplay/GameplayKinds.h"
#include "gameplay/painting/TheColorBall.h"
#include "gameplay/painting/TheLoop.h"
#include "platform/render/MeshRenderer.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

using game::TheColorBall;
using game::TheLoop;

class TheLoopTest : public EngineFixture {
protected:
    EngineOptions options() const override {
        EngineOptions options = EngineFixture::options();
        // This assignment replaces the base fixture's list of registrations; it does not add to
        // it.
        options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                                 slicer::registerSlicerKinds, game::registerGameplayKinds};
        return options;
    }
    // The order matters: each ball has its renderer and its initialised property setting before
    // TheColorBall is added, and the loop component comes last, when all its balls exist.
    TheLoop& loopOf(int balls) {
        GameObject* loop = engine().world().createObject("Loop");
        for (int i = 0; i < balls; ++i) {
            GameObject* ball = engine().world().createObject("Ball", &loop->transform());
            ball->addComponent<MeshRenderer>();
            ball->addComponent<game::MaterialPropertyBlockSetting>()->properties = {
                "_Color:Color.0"};
            ball->getComponent<game::MaterialPropertyBlockSetting>()->InitializeVars();
            ball->addComponent<TheColorBall>();
        }
        return *loop->addComponent<TheLoop>();
    }
};

TEST_F(TheLoopTest, BallsTakeTheGradientAtIOverNNeverAtItsEnd) {
    Gradient ramp;
    // Black to white makes each channel equal to the position on the gradient, so a colour reads
    // directly as a position.
    ramp.setKeys({{Rgba{0, 0, 0, 1}, 0.0f}, {Rgba{1, 1, 1, 1}, 1.0f}}, {});
    struct Case {
        int balls;
        std::vector<float> positions;
    };
    // Ball i of n takes position i / n: four balls get 0, 0.25, 0.5 and 0.75, so the end at 1 is
    // never used. A single ball gets 0, where dividing by n - 1 would divide by zero.
    for (const Case& c : {Case{1, {0.0f}}, Case{4, {0.0f, 0.25f, 0.5f, 0.75f}}}) {
        TheLoop& loop = loopOf(c.balls);
        loop.applyGradient(ramp);
        for (int i = 0; i < c.balls; ++i) {
            GameObject& ball = loop.transform().child(i)->gameObject();
            float expected = c.positions[static_cast<size_t>(i)];
            EXPECT_NEAR(ball.getComponent<TheColorBall>()->myColor.r, expected, 1e-5f);
            MaterialPropertyBlock block;
            ball.getComponent<MeshRenderer>()->getPropertyBlock(block, 0);
            EXPECT_NEAR(block.getColor("_Color").value().g, expected, 1e-5f);
        }
    }
}
