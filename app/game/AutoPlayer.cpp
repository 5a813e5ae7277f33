/*
 * Plays the game by queuing taps on the engine's input model and judges its progress from the
 * scene and the stored preferences. beforeFrame looks for a won level and an open marble track on
 * every frame, and lets act choose a tap only when its countdown runs out. What the two watchers
 * note (the won picture, its level, the track and the times) decides finished_, which is set and
 * not cleared again. The progress and summary lines read the same notes and turn to the track's
 * wording once a track has been seen.
 */
#include "AutoPlayer.h"

#include "gameplay/marble/FinishLine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "progression/CalcUtils.h"
#include "progression/StoreKeys.h"
#include "progression/UiManager.h"
#include "progression/UpgradeButton.h"

#include <fmt/format.h>

#include <vector>

using namespace platform;

// The watchers come before the countdown's early return, so that no frame goes unwatched, and
// before act, so that a win is noted before the tap that leaves the level.
void AutoPlayer::beforeFrame() {
    watchForTheNextLevel();
    watchTheTrack();
    // A count of 15 skips 14 frames and acts on the 15th, a quarter of a second at 60 frames a
    // second.
    if (--framesUntilAction_ > 0)
        return;
    // A quarter to a whole second between taps, so that the boost comes and goes.
    framesUntilAction_ = engine_.world().random().range(15, 61);
    act();
}

void AutoPlayer::act() {
    game::UiManager* hud = game::UiManager::instance.get();
    // While the win panel shows, nothing else is tapped, even when no button is found in it.
    if (hud && hud->winPanel->activeInHierarchy()) {
        if (const Button* next = hud->winPanel->getComponentInChildren<Button>())
            tapElement(next->gameObject());
        return;
    }
    // A won level's upgrades are reset and done with: nothing more is bought on it.
    game::PictureManager* picture = game::PictureManager::instance.get();
    if (picture && picture->hasCompleted)
        return;
    // An upgrade goes before the speed-up tap, and a turn makes one tap at most.
    if (const GameObject* upgrade = affordableUpgrade()) {
        tapElement(*upgrade);
        ++purchases_;
        return;
    }
    // Only the painting level speeds up under taps.
    if (!picture)
        return;
    // The point is a fraction of the screen, so it follows the window's size: 540x960 gives (270,
    // 528).
    Vec2 screen = engine_.input().screenSize();
    engine_.input().tap(Vec2(screen.x * 0.5f, screen.y * 0.55f));
    ++taps_;
}

const GameObject* AutoPlayer::affordableUpgrade() const {
    std::vector<game::UpgradeButton*> buttons;
    engine_.world().findComponents(buttons);
    for (const game::UpgradeButton* button : buttons) {
        // A price of zero or less is passed over. Money equal to the price is enough: 50 covers a
        // price of 50.
        if (button->currentPrice > 0 && button->money >= button->currentPrice)
            return &button->gameObject();
    }
    return nullptr;
}

void AutoPlayer::tapElement(const GameObject& element) {
    // The element's position is used as a screen point as it stands, so this suits elements laid
    // out in screen coordinates.
    engine_.input().tap(Vec2(element.transform().position()));
}

void AutoPlayer::watchForTheNextLevel() {
    game::PictureManager* picture = game::PictureManager::instance.get();
    game::UiManager* hud = game::UiManager::instance.get();
    // Taken once per won scene, as wonScene_ is empty until then. The values are copied because
    // the summary is written when the picture may be gone.
    if (!wonScene_ && picture && picture->hasCompleted && hud && hud->winPanel->activeSelf()) {
        wonScene_ = picture;
        // The stored level is already the next one when the panel shows: a stored 4 means that
        // level 3 was won.
        wonLevel_ = engine_.prefs().get(game::StoreKeys::currentLevel) - 1;
        landedOnWonPicture_ = picture->currentBallsFallen;
        wonAt_ = engine_.world().time().time();
    }
    // wonLevel_ is set together with wonScene_, so an empty wonScene_ beside a positive level
    // means that the won picture has been destroyed. A new picture that is not complete is then
    // the next level.
    if (wonScene_ == nullptr && wonLevel_ > 0 && picture && !picture->hasCompleted)
        finished_ = true;
}

void AutoPlayer::watchTheTrack() {
    game::MarbleLoop* track = game::MarbleLoop::instance.get();
    // A different track object starts the minute again. One opened at 12.5 s finishes the play on
    // the first frame at or after 72.5 s.
    if (track && track != track_.get()) {
        track_ = track;
        trackOpenedAt_ = engine_.world().time().time();
    }
    if (track && engine_.world().time().time() - trackOpenedAt_ >= trackSeconds)
        finished_ = true;
}

int AutoPlayer::levelOf(const game::UpgradeBase& upgrade) const {
    return engine_.prefs().get(upgrade.nameOfUpgrade);
}

std::string AutoPlayer::trackLine() const {
    std::vector<game::FinishLine*> lines;
    engine_.world().findComponents(lines);
    // The income level is read through the first finish line found, and is 0 on a track that has
    // none. track_ must be set here, which both callers check first.
    int income = lines.empty() ? 0 : levelOf(*lines.front()->incomeUpgradeBase);
    return fmt::format("money ${}, marble count level {}, income level {}",
                       game::CalcUtils::FormatNumber(engine_.prefs().get(game::StoreKeys::money)),
                       levelOf(*track_->marbleCountBase), income);
}

std::string AutoPlayer::progressLine() {
    double now = engine_.world().time().time();
    if (now < nextReport_)
        return {};
    // Counted from now and not from the last due time, so a long frame is followed by one report
    // and not by several to catch up.
    nextReport_ = now + 1.0;
    if (track_)
        return fmt::format("autoplay: {:.0f} s, marble track, {}", now, trackLine());
    const game::PictureManager* picture = game::PictureManager::instance.get();
    if (!picture)
        return {};
    PrefsStore& prefs = engine_.prefs();
    return fmt::format("autoplay: {:.0f} s, fill {:.0f}%, {} balls landed, money ${}, level {}",
                       now, picture->picSlider->fillAmount() * 100.0f,
                       static_cast<int>(picture->currentBallsFallen),
                       game::CalcUtils::FormatNumber(prefs.get(game::StoreKeys::money)),
                       prefs.get(game::StoreKeys::currentLevel));
}

std::string AutoPlayer::trackSummary() const {
    return fmt::format("autoplay: marble track played for {:.1f} s of game time; {} upgrades "
                       "bought; {}",
                       engine_.world().time().time() - trackOpenedAt_, purchases_, trackLine());
}

std::string AutoPlayer::summary() const {
    if (track_)
        return trackSummary();
    // Zero is the starting value and stands for no win noted.
    if (wonLevel_ == 0)
        return fmt::format("autoplay: level not won in {:.1f} s of game time; {} taps, {} "
                           "upgrades bought",
                           engine_.world().time().time(), taps_, purchases_);
    return fmt::format("autoplay: level {} won after {:.1f} s of game time with {} balls landed; "
                       "{} taps, {} upgrades bought; level {}{}",
                       wonLevel_, wonAt_, static_cast<int>(landedOnWonPicture_), taps_, purchases_,
                       wonLevel_ + 1, finished_ ? " loaded" : " not yet loaded");
}
