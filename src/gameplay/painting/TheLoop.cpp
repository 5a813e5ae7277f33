/*
 * Colours the balls of a loop once in start, then watches the loop's X until it drops below
 * offScreenPos, when it requests a successor and destroys itself.
 */
#include "gameplay/painting/TheLoop.h"

#include "feedback/MaterialPropertyBlockSetting.h"
#include "gameplay/painting/SpawnSystem.h"
#include "gameplay/painting/TheColorBall.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"
#include "progression/PictureData.h"

namespace game {

using namespace platform;

const ComponentKind& TheLoop::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<TheLoop>("TheLoop").field("offScreenPos", &TheLoop::offScreenPos);
    return kind;
}

void TheLoop::start() {
    applyGradient(PictureData::instance->ReturnGradient());
}

void TheLoop::applyGradient(const Gradient& g) {
    int n = transform().childCount();
    for (int i = 0; i < n; ++i) {
        // With four balls the gradient is sampled at 0, 0.25, 0.5 and 0.75, so its end at 1 is
        // never reached. Without children the body is skipped and nothing is divided by zero.
        Rgba c = g.evaluate(static_cast<float>(i) / static_cast<float>(n));
        GameObject& ball = transform().child(i)->gameObject();
        ball.getComponent<MaterialPropertyBlockSetting>()->SetProperty(c, 0);
        ball.getComponent<TheColorBall>()->StoreTheColor(c);
    }
}

void TheLoop::update() {
    if (killed || !(transform().position().x < offScreenPos))
        return;
    // Set before spawning, so that a further update of this loop cannot request a second
    // replacement.
    killed = true;
    SpawnSystem::instance->SpawnALoop(false);
    World::current().destroy(gameObject());
}

} // namespace game
