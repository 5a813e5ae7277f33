/*
 * Checks how input events posted between frames turn into the state that a frame sees. The tests
 * post events on the engine's Input, advance the engine with step, and then read the pointer,
 * touches, keys or wheel; nothing posted shows before that step. Down and up are edges that last
 * one frame, while held spans the frames between them. An event that would hide an earlier edge of
 * the same pointer, finger or key waits for the next frame, and PointerWatcher checks that
 * components see the same edges from inside their update.
 */
#include "platform/core/ComponentKind.h"
#include "support/EngineFixture.h"

#include <vector>

using namespace platform;

namespace {

using Inputs = EngineFixture;

// Notes, in every update, whether the pointer went down this frame.
class PointerWatcher : public Component {
public:
    DECLARE_COMPONENT()

    void update() override { seen.push_back(Engine::current().input().pointerDown()); }
    // One entry for each update, oldest first, so the index tells the frame.
    std::vector<bool> seen;
};

const ComponentKind& PointerWatcher::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PointerWatcher>("PointerWatcher");
    return kind;
}

// Returns the phases in the order of the touch list, so that one comparison checks the number of
// touches together with their phases.
std::vector<TouchPhase> phases(const Input& input) {
    std::vector<TouchPhase> out;
    for (const Touch& touch : input.touches())
        out.push_back(touch.phase);
    return out;
}

} // namespace

TEST_F(Inputs, APressIsSeenDownForOneFrameAndHeldUntilItsRelease) {
    Input& input = engine().input();
    input.pressPointer({10, 20});
    EXPECT_FALSE(input.pointerDown()) << "events wait for the next frame";

    engine().step(frame);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(10, 20));

    engine().step(frame);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());

    // The release carries a position of its own, and the pointer moves there in the same frame,
    // without a separate move event.
    input.releasePointer({12, 22});
    engine().step(frame);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(12, 22));

    engine().step(frame);
    EXPECT_FALSE(input.pointerUp());
}

TEST_F(Inputs, PerFrameHooksSeeTheEdgeOnTheFrameAfterThePressOnly) {
    // The step before the press records false, the one after it true and the third false again.
    // The edge is therefore set before components update and gone by the next frame.
    auto* watcher = engine().world().createObject("Watcher")->addComponent<PointerWatcher>();
    engine().step(frame);
    engine().input().pressPointer({1, 1});
    engine().step(frame);
    engine().step(frame);
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true, false}));
}

TEST_F(Inputs, ATapIsHeldForOneFrameAndReleasedOnTheNext) {
    Input& input = engine().input();
    // Posts a press and a release together. If both were applied in one step, no frame would see
    // the pointer held.
    input.tap({5, 5});
    engine().step(frame);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(input.pointerUp());
    engine().step(frame);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(Inputs, TouchesGoThroughTheirPhasesOneFrameEach) {
    Input& input = engine().input();
    input.beginTouch(7, {1, 1});
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Began}));
    EXPECT_EQ(input.touches()[0].fingerId, 7);

    // With no event for the finger, Began gives way to Stationary by itself.
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Stationary}));

    input.moveTouch(7, {3, 4});
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Moved}));
    EXPECT_EQ(input.touches()[0].position, Vec2(3, 4));

    input.endTouch(7, {3, 5});
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Ended}));

    // The ended touch stays listed for the frame that shows its end and leaves the list on the
    // next.
    engine().step(frame);
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Inputs, ATouchThatEndsInTheFrameItBeganIsSeenBeganThenEnded) {
    Input& input = engine().input();
    input.beginTouch(1, {1, 1});
    // A move in the frame of the beginning is folded into it: the phase stays Began but the
    // position is already (2, 2). The cancel cannot be folded in without losing Began, so it
    // waits.
    input.moveTouch(1, {2, 2});
    input.cancelTouch(1, {2, 2});
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Began}));
    EXPECT_EQ(input.touches()[0].position, Vec2(2, 2));
    engine().step(frame);
    EXPECT_EQ(phases(input), (std::vector{TouchPhase::Cancelled}));
}

TEST_F(Inputs, TheFirstFingerDrivesThePointerAndASecondDoesNot) {
    Input& input = engine().input();
    input.beginTouch(1, {10, 10});
    engine().step(frame);
    EXPECT_TRUE(input.pointerDown());

    // The second finger's event is posted before the first one's move, so a pointer that followed
    // the latest touch to begin would show a new press or end up at (50, 50).
    input.beginTouch(2, {50, 50});
    input.moveTouch(1, {11, 12});
    engine().step(frame);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(11, 12));
    EXPECT_EQ(input.touchCount(), 2);

    input.endTouch(2, {50, 50});
    engine().step(frame);
    EXPECT_TRUE(input.pointerHeld()) << "lifting the second finger leaves the pointer down";

    input.endTouch(1, {11, 12});
    engine().step(frame);
    EXPECT_TRUE(input.pointerUp());
}

TEST_F(Inputs, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    Input& input = engine().input();
    input.pressKey(Key::M);
    engine().step(frame);
    EXPECT_TRUE(input.keyDown(Key::M));
    EXPECT_FALSE(input.keyDown(Key::N));
    engine().step(frame);
    EXPECT_FALSE(input.keyDown(Key::M));
    EXPECT_TRUE(input.keyHeld(Key::M));
    input.releaseKey(Key::M);
    engine().step(frame);
    EXPECT_TRUE(input.keyUp(Key::M));
    EXPECT_FALSE(input.keyHeld(Key::M));
}

TEST_F(Inputs, EventsAfterOneThatWaitsKeepTheirOrder) {
    Input& input = engine().input();
    // The first frame takes the press and leaves the release waiting, with the second press behind
    // it. The next frame takes both, so up and down are true together. Were the second press to
    // overtake the release, the key would end up not held.
    input.pressKey(Key::N);
    input.releaseKey(Key::N);
    input.pressKey(Key::N);
    engine().step(frame);
    EXPECT_TRUE(input.keyDown(Key::N));
    engine().step(frame);
    EXPECT_TRUE(input.keyUp(Key::N));
    EXPECT_TRUE(input.keyDown(Key::N)) << "the second press comes after the release";
    EXPECT_TRUE(input.keyHeld(Key::N));
}

TEST_F(Inputs, WheelMovementAddsUpWithinAFrameAndResetsAfter) {
    Input& input = engine().input();
    input.scrollWheel({0, 1});
    input.scrollWheel({0, 2.5f});
    engine().step(frame);
    EXPECT_EQ(input.wheel(), Vec2(0, 3.5f));
    engine().step(frame);
    EXPECT_EQ(input.wheel(), Vec2(0, 0));
}

TEST_F(Inputs, ThePlatformKindIsReadableAndSettable) {
    Input& input = engine().input();
    EXPECT_EQ(input.platform(), PlatformKind::Desktop);
    // Takes effect at once, without a step, unlike the events above.
    input.setPlatform(PlatformKind::Phone);
    EXPECT_EQ(input.platform(), PlatformKind::Phone);
}
