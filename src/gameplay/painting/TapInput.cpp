/*
 * Blends the global time scale up on taps and back after a pause. update works out one blend
 * factor per frame and uses it for both directions. An accepted tap refreshes lastTime before the
 * cool-down test, so with a positive tapCoolDown the two pulls do not meet in one frame.
 */
#include "gameplay/painting/TapInput.h"

#include "feedback/HapticManager.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiHitTest.h"
#include "progression/UiManager.h"

#include <algorithm>

namespace game {

using namespace platform;

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

} // namespace

const ComponentKind& TapInput::staticKind() {
    using T = TapInput;
    static const ComponentKind kind = ComponentKind::define<T>("TapInput")
                                          .field("tapCoolDown", &T::tapCoolDown)
                                          .field("currentTimeScale", &T::currentTimeScale)
                                          .field("lastTime", &T::lastTime);
    return kind;
}

void TapInput::update() {
    Time& time = World::current().time();
    // A frame of 0.02 s gives 0.4, so a tap at scale 1 lifts it to 1.4. From 0.05 s on the clamp
    // holds the factor at 1, which keeps the blend from overshooting.
    float t = std::clamp(time.deltaTime() * 20.0f, 0.0f, 1.0f);
    if (Input::current().pointerDown() && !checkIfOverMouse())
        acceptTap(t);
    if (static_cast<float>(time.time()) - lastTime >= tapCoolDown)
        time.setTimeScale(lerp(time.timeScale(), 1.0f, t));
    currentTimeScale = time.timeScale();
}

void TapInput::acceptTap(float t) {
    Time& time = World::current().time();
    time.setTimeScale(lerp(time.timeScale(), 2.0f, t));
    lastTime = static_cast<float>(time.time());
    UiManager::instance->tutorialShowHide(false);
    HapticManager::instance->playTheLightHaptics();
}

bool TapInput::checkIfOverMouse() const {
    const Input& input = Input::current();
    if (input.platform() == PlatformKind::Desktop && input.pointerDown() &&
        !UiHitTest::isPointerOverUi())
        return false;
    // A desktop press over the UI also falls through to here and, with no touches, is refused. The
    // test also guarantees that front() below has an element.
    if (input.touchCount() == 0)
        return true;
    const Touch& first = input.touches().front();
    if (first.phase != TouchPhase::Began)
        return true;
    return UiHitTest::isOverUi(first.position);
}

} // namespace game
