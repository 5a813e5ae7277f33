// The painting level started from saved stores a player may hold: a count that completes the
// picture at once, and values outside what the game writes. Every one starts, and the level
// plays on from it.

#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/PictureManager.h"
#include "gameplay/painting/TheBlade.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/PictureData.h"
#include "progression/ProgressionSaver.h"
#include "progression/UiManager.h"
#include "progression/UpgradeButton.h"

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>

using game::PictureData;
using game::PictureManager;

namespace {

constexpr int32_t largest = std::numeric_limits<int32_t>::max();

class SavedStateTest : public PaintingFixture {
protected:
    // Quits and starts again on an empty data folder.
    void freshStore() {
        engine_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
            std::filesystem::remove_all(entry.path());
        restartEngine();
    }
    // Runs a start (the first one fills the store), then stores `values` and quits.
    void save(const std::vector<std::pair<std::string, int32_t>>& values) {
        open();
        step();
        need_ = static_cast<int>(PictureData::instance->ReturnBallsToWin());
        for (const auto& [key, value] : values)
            prefs().set(key, value);
        restartEngine();
    }
    // Steps until the win panel shows, at most `seconds`; true when it did.
    bool playUntilTheWinPanel(float seconds) {
        GameObject& winPanel = object("WinPanel");
        for (int i = 0; i < static_cast<int>(seconds / frame) && !winPanel.activeSelf(); ++i)
            step();
        return winPanel.activeSelf();
    }

    int need_ = 0;
};

struct ProgressCase {
    const char* name;
    std::function<int32_t(int need)> stored;
    int32_t level;
    int32_t levelAfter;
};

TEST_F(SavedStateTest, AStoredCountThatCompletesThePictureWinsTheLevelAndTheNextStartIsNormal) {
    const ProgressCase cases[] = {
        {"need - 3", [](int need) { return need - 3; }, 4, 5},
        {"need + 3", [](int need) { return need + 3; }, 4, 5},
        {"need + 50", [](int need) { return need + 50; }, 4, 5},
        {"largest", [](int) { return largest; }, 4, 5},
        {"largest level", [](int need) { return need; }, largest, largest},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        save({}); // learns the need
        save({{"PICTUREPROGRESS", c.stored(need_)}, {"CURRENTLEVEL", c.level}});
        open();
        ASSERT_TRUE(playUntilTheWinPanel(60.0f))
            << "need " << need_ << ", landed " << PictureManager::instance->currentBallsFallen;
        EXPECT_TRUE(PictureManager::instance->hasCompleted);
        EXPECT_EQ(prefs().get("CURRENTLEVEL"), c.levelAfter);
        EXPECT_EQ(prefs().get("PICTUREPROGRESS"), 0);
        EXPECT_EQ(game::TheBlade::instance->transform().localScale().x, 0.0f)
            << "the blade came in and shrank away";
        EXPECT_EQ(analytics_->sent().back().id, fmt::format("level{}", c.level));

        get<Button>("Next").click();
        step();
        step();
        EXPECT_FALSE(PictureManager::instance->hasCompleted);
        EXPECT_EQ(PictureManager::instance->currentBallsFallen, 0.0f);
        simulate(3.0f);
        EXPECT_FALSE(PictureManager::instance->hasCompleted);
        EXPECT_EQ(get<Text>("LevelText").text, std::to_string(c.levelAfter));
        int32_t landed = prefs().get("PICTUREPROGRESS");
        EXPECT_LT(landed, need_ / 2);
        restartEngine();
        open();
        step();
        EXPECT_EQ(PictureManager::instance->currentBallsFallen, static_cast<float>(landed))
            << "the next launch goes on with the new picture";
    }
}

// What the player meets on a start from a store: the HUD and the first button, the blade's
// length, the picture, the stored count, and the money after a purchase and a landing.
struct Seen {
    std::string money;
    std::string price;
    std::string level;
    float bladeSize = 0.0f;
    std::string picture;
    int32_t progress = 0;
    std::string moneyAfterPurchase;
    std::string moneyAfterLanding;

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << fmt::format("{} {} {} blade {} {} progress {} after purchase {} after landing {}",
                        seen.money, seen.price, seen.level, seen.bladeSize, seen.picture,
                        seen.progress, seen.moneyAfterPurchase, seen.moneyAfterLanding);
}

// The shipped level's own figures that the cases are written in.
struct LevelFigures {
    int need;
    int pictures;
    int bladeMaxLimit;
    int bladeStartingPrice;
};

// A stored value as a damaged store may hold it, and the value it must read as.
struct StoredCase {
    const char* key;
    std::function<int32_t(const LevelFigures&)> stored;
    std::function<int32_t(const LevelFigures&)> readsAs;
};

class StoredValueTest : public SavedStateTest {
protected:
    LevelFigures figures() {
        save({});
        open();
        step();
        auto& blade = *game::ProgressionSaver::instance->upgradeBases[0];
        return {need_, static_cast<int>(PictureData::instance->allPictures.size()), blade.maxLimit,
                blade.startingPrice};
    }
    Seen startFrom(const std::string& key, int32_t value) {
        freshStore();
        save({{"MONEY", 500}, {key, value}});
        open();
        runUntilTheConveyorMoves();
        step(); // the buttons' first refresh
        Seen seen;
        seen.money = get<Text>("MoneyCounter").text;
        auto& button = get<game::UpgradeButton>("Upgrade0");
        seen.price = button.priceText->text;
        seen.level = button.currentLevelText->text;
        seen.bladeSize = game::TheBlade::instance->slicerController->Size.x;
        seen.picture = *engine().assets().pathOf(*PictureManager::instance->picSlider->sprite);
        seen.progress = prefs().get("PICTUREPROGRESS");
        get<Button>("Upgrade0").click();
        step();
        seen.moneyAfterPurchase = get<Text>("MoneyCounter").text;
        PictureManager::instance->ballLanded();
        seen.moneyAfterLanding = get<Text>("MoneyCounter").text;
        return seen;
    }
};

TEST_F(StoredValueTest, AStoredValueOutsideItsRangeActsAsTheNearestSoundOne) {
    const LevelFigures level = figures();
    auto value = [](int32_t v) {
        return [v](const LevelFigures&) {
            return v;
        };
    };
    const StoredCase cases[] = {
        {"PICTUREPROGRESS", value(-5), value(0)},
        {"PICTUREPROGRESS", value(largest),
         [](const LevelFigures& l) {
             return l.need;
         }},
        {"MONEY", value(-50), value(0)},
        {"MONEY", value(std::numeric_limits<int32_t>::min()), value(0)},
        {"PICTUREX", value(7),
         [](const LevelFigures& l) {
             return 7 % l.pictures;
         }},
        {"PICTUREX", value(-1),
         [](const LevelFigures& l) {
             return l.pictures - 1;
         }},
        {"BLADESIZE", value(1000),
         [](const LevelFigures& l) {
             return l.bladeMaxLimit;
         }},
        {"BLADESIZEPRICE", value(3),
         [](const LevelFigures& l) {
             return l.bladeStartingPrice;
         }},
        {"BLADESIZEPRICE", value(-400),
         [](const LevelFigures& l) {
             return l.bladeStartingPrice;
         }},
    };
    for (const StoredCase& c : cases) {
        int32_t stored = c.stored(level);
        int32_t readsAs = c.readsAs(level);
        SCOPED_TRACE(fmt::format("{} = {} reads as {}", c.key, stored, readsAs));
        EXPECT_EQ(startFrom(c.key, stored), startFrom(c.key, readsAs));
    }
}

} // namespace
