// The shipped marble-track and picture-compare scenes, run headless as the game runs them.

#include "gameplay/GameplayFixture.h"

#include "gameplay/compare/PicCompareLevelManager.h"
#include "gameplay/marble/MarbleLoop.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

using namespace game;

namespace {

class ShippedLevelsTest : public GameplayFixture {
protected:
    void SetUp() override {
        assets_ = GAME_TEST_ASSETS;
        GameplayFixture::SetUp();
    }
};

// The track's inside: side walls at X = -4 and 4, back wall and front pane at Z = 0.5 and
// -0.5, the lowest surface (the end of the curved run) at Y = 0.3, the ceiling at Y = 17.
constexpr float halfWidth = 4.0f;
constexpr float halfDepth = 0.5f;
constexpr float lowest = 0.3f;
constexpr float ceiling = 17.0f;

std::string outsideTheTrack(Vec3 p) {
    if (std::abs(p.x) > halfWidth || std::abs(p.z) > halfDepth || p.y < lowest || p.y > ceiling)
        return fmt::format("at ({:.3f}, {:.3f}, {:.3f}), outside the track", p.x, p.y, p.z);
    return {};
}

TEST_F(ShippedLevelsTest, MarblesCirculateForTenMinutesAndNeverLeaveTheTrack) {
    engine().scenes().open("marble");
    int maxLimit = MarbleLoop::instance->marbleCountBase->maxLimit;
    prefs().set("MARBLECOUNT", maxLimit);
    step();
    Transform& holder = *MarbleLoop::instance->marbleHolder;
    ASSERT_GE(holder.childCount(), maxLimit);
    std::vector<Vec3> last;
    for (int i = 0; i < maxLimit; ++i)
        last.push_back(holder.child(i)->position());
    std::vector<int> crossings(static_cast<size_t>(maxLimit), 0);
    int total = 0;
    int32_t money = prefs().get("MONEY");
    constexpr int framesPerHalfMinute = 30 * 60;
    for (int half = 0; half < 20; ++half) {
        for (int f = 0; f < framesPerHalfMinute; ++f) {
            step();
            for (int i = 0; i < maxLimit; ++i) {
                Transform& marble = *holder.child(i);
                ASSERT_TRUE(marble.gameObject().activeSelf()) << "marble " << i;
                Vec3 p = marble.position();
                std::string fault = outsideTheTrack(p);
                ASSERT_EQ(fault, "")
                    << "marble " << i << " after " << engine().world().time().time() << " s";
                // Put back at the top: it crossed the finish line.
                if (p.y - last[static_cast<size_t>(i)].y > 5.0f) {
                    ++crossings[static_cast<size_t>(i)];
                    ++total;
                }
                last[static_cast<size_t>(i)] = p;
            }
        }
        int32_t now = prefs().get("MONEY");
        EXPECT_GT(now, money) << "money rose in half-minute " << half;
        money = now;
        ASSERT_EQ(money, 1000 + total) << "one income (level 1) per crossing";
    }
    for (int i = 0; i < maxLimit; ++i)
        EXPECT_GE(crossings[static_cast<size_t>(i)], 5) << "marble " << i << " kept going";
    // Every marble goes round in well under a minute.
    EXPECT_GT(total, maxLimit * 10);
    // The pop-ups rise, fade and remove themselves: only those of the last second are left.
    int popUps = 0;
    for (GameObject* root : engine().world().roots())
        popUps += root->name().starts_with("PopUpText") && root->activeSelf();
    EXPECT_LT(popUps, 30) << "of " << total << " pop-ups";
}

TEST_F(ShippedLevelsTest, TheMarbleButtonsBuyBothUpgrades) {
    open("marble");
    step();
    step();
    GameObject& marbles = object("UpgradeMarbles");
    GameObject& income = object("UpgradeIncome");
    ASSERT_TRUE(marbles.activeInHierarchy());
    ASSERT_TRUE(income.activeInHierarchy());
    marbles.getComponent<Button>()->click();
    step();
    step();
    income.getComponent<Button>()->click();
    step();
    EXPECT_EQ(prefs().get("MARBLECOUNT"), 2);
    EXPECT_EQ(prefs().get("INCOME"), 2);
    EXPECT_EQ(prefs().get("MONEY"), 1000 - 10 - 10);
    EXPECT_TRUE(income.activeInHierarchy()) << "the income button is never hidden";
    // The count applies from the next start of the level; a purchase adds no marble.
    EXPECT_FALSE(object("Marble1").activeSelf());
}

TEST_F(ShippedLevelsTest, TheComparePanelShowsThePictureOfThePieceThatArrivedFirst) {
    open("compare");
    auto& manager = get<PicCompareLevelManager>("CompareLevel");
    ASSERT_GE(manager.rbs.size(), 3u);
    ASSERT_GE(manager.sprites.size(), manager.rbs.size());
    int first = -1;
    for (int f = 0; f < 20 * 60 && !object("WinPanel").activeSelf(); ++f) {
        step();
        for (size_t i = 0; i < manager.rbs.size() && first < 0; ++i) {
            if (manager.rbs[i]->transform().position().y <= manager.winYPosition)
                first = static_cast<int>(i);
        }
    }
    ASSERT_TRUE(object("WinPanel").activeSelf()) << "a piece arrived within 20 s";
    ASSERT_GE(first, 0);
    Sprite* shown = get<Image>("WinPicture").sprite.get();
    EXPECT_EQ(shown, manager.sprites[static_cast<size_t>(first)].get());
    const std::string* path = engine().assets().pathOf(*shown);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(*path, fmt::format("pictures/compare{}.png", first + 1));

    get<Button>("Next").click();
    step();
    EXPECT_EQ(engine().scenes().index(), 0) << "the win panel's button loads the first scene";
}

TEST_F(ShippedLevelsTest, TheOtherLevelsLeaveThePaintingLevelsTutorialHintToIt) {
    for (const char* scene : {"marble", "compare"}) {
        open(scene);
        // Past level 3 of the scene's first upgrade, where the painting level shows its hint.
        prefs().set("MARBLECOUNT", 5);
        step();
        step();
        EXPECT_EQ(prefs().get("TUTORIAL"), 0) << scene;
    }
    open("painting");
    prefs().set("BLADESIZE", 4);
    step();
    EXPECT_EQ(prefs().get("TUTORIAL"), 1);
    GameObject& hint = object("Tutorial");
    EXPECT_TRUE(hint.activeInHierarchy());
    std::vector<Text*> texts;
    hint.getComponentsInChildren(texts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->text, "Tap the screen to speed up!");
}

} // namespace
