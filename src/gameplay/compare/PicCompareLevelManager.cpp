/*
 * Runs the level on two independent timers and a height check per frame. Awake turns gravity off
 * and starts both timers; one turns gravity on again, the other shrinks the text, and update
 * watches the pieces until win sets hasWon.
 */
#include "gameplay/compare/PicCompareLevelManager.h"

#include "platform/core/ComponentKind.h"
#include "platform/tween/TweenManager.h"

namespace game {

using namespace platform;

const ComponentKind& PicCompareLevelManager::staticKind() {
    using P = PicCompareLevelManager;
    static const ComponentKind kind =
        ComponentKind::define<P>("PicCompareLevelManager")
            .field("rbs", &P::rbs)
            .field("startingText", &P::startingText)
            .field("delayBeforeDrop", &P::delayBeforeDrop)
            .field("delayToHideStartingText", &P::delayToHideStartingText)
            .field("winPanel", &P::winPanel)
            .field("winPicImage", &P::winPicImage)
            .field("sprites", &P::sprites)
            .field("winYPosition", &P::winYPosition);
    return kind;
}

void PicCompareLevelManager::awake() {
    setGravity(false);
    // Both delays count from awake, not from each other: with the defaults the pieces drop at 1 s
    // and the text shrinks from 4 s, 3 s into the fall.
    startSequence(delayedBallFall());
    startSequence(delayedHideStartingText());
}

Sequence PicCompareLevelManager::delayedBallFall() {
    co_await waitSeconds(delayBeforeDrop);
    setGravity(true);
}

Sequence PicCompareLevelManager::delayedHideStartingText() {
    co_await waitSeconds(delayToHideStartingText);
    TweenManager::current().scale(startingText->transform(), Vec3(0.0f), 0.3f);
}

void PicCompareLevelManager::setGravity(bool on) {
    for (const Ref<RigidBody>& piece : rbs)
        piece->setUseGravity(on);
}

void PicCompareLevelManager::update() {
    for (size_t i = 0; i < rbs.size(); ++i) {
        // The height is read before hasWon is tested, so the entries of rbs must stay valid even
        // after the win.
        if (rbs[i]->transform().position().y <= winYPosition && !hasWon)
            win(i);
    }
}

void PicCompareLevelManager::win(size_t piece) {
    // Set at once, so another piece below the line in the same pass cannot win too.
    hasWon = true;
    // A picture list shorter than the pieces (an authoring fault) leaves the image as it is.
    if (piece < sprites.size())
        winPicImage->sprite = sprites[piece];
    winPanel->setActive(true);
}

} // namespace game
