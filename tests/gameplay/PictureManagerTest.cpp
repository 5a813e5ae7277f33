/*
 * Runs the painting level with no starting loops and reports landings by calling ballLanded
 * directly, then follows them into the fill, the money, the store and the completed level. The
 * shown fill eases towards the landed share, and completion waits for the fill, not for the count.
 * Tests therefore simulate some seconds between the last landing and a check on the fill or on
 * completion. Each test begins with openWithoutLoops, which also sets how many balls the picture
 * needs.
 */
#include "gameplay/PaintingFixture.h"

#include "gameplay/painting/PictureManager.h"
#include "gameplay/painting/SpawnSystem.h"
#include "progression/PictureData.h"
#include "progression/ProgressionSaver.h"
#include "progression/UiManager.h"

using game::PictureData;
using game::PictureManager;
using game::SpawnSystem;

// The level without loops, so that only the landings a test makes count.
class PictureManagerTest : public PaintingFixture {
protected:
    // Both values are set after the scene opens and before the step, so the first frame already
    // runs with them. All three ballToWin entries get the same number, so the need is the same
    // whichever of them is read.
    void openWithoutLoops(float ballToWin) {
        open();
        SpawnSystem::instance->startingLoopsToSpawn = 0;
        PictureData::instance->ballToWin.assign(3, ballToWin);
        step();
    }
    void land(int balls) {
        for (int i = 0; i < balls; ++i)
            PictureManager::instance->ballLanded();
    }
    PictureManager& manager() { return *PictureManager::instance; }
};

TEST_F(PictureManagerTest, TenBallsToWinCompleteOnTheTenthLandingOnceTheShownFillPasses099) {
    openWithoutLoops(10.0f);
    // Nine of ten balls settle the fill at 0.9, below the 0.99 that completion needs. The tenth
    // moves the target to 1, but one frame later the shown fill is still on its way.
    land(9);
    simulate(3.0f);
    EXPECT_FALSE(manager().hasCompleted);
    EXPECT_NEAR(manager().picSlider->fillAmount(), 0.9f, 1e-3f);
    EXPECT_NEAR(manager().sliderUi->value(), 0.9f, 1e-6f);
    land(1);
    step();
    EXPECT_FALSE(manager().hasCompleted) << "the shown fill has not passed 0.99 yet";
    simulate(1.0f);
    EXPECT_TRUE(manager().hasCompleted);
    EXPECT_FALSE(SpawnSystem::instance->canMove);
}

TEST_F(PictureManagerTest, QuittingAfterSevenLandingsAndStartingAgainRestoresSeven) {
    openWithoutLoops(20.0f);
    land(7);
    step();
    EXPECT_EQ(prefs().get("PICTUREPROGRESS"), 7);
    // The data directory belongs to the fixture and outlives the engine, so the new engine finds
    // the seven stored landings.
    restartEngine();
    openWithoutLoops(20.0f);
    EXPECT_EQ(manager().currentBallsFallen, 7.0f);
    float first = manager().picSlider->fillAmount();
    // Seven of 20 balls make 0.35; a first reading below that shows that the count is restored at
    // once while the fill still has to climb.
    EXPECT_LT(first, 0.35f) << "the fill eases up from 0";
    simulate(2.0f);
    EXPECT_NEAR(manager().picSlider->fillAmount(), 0.35f, 1e-3f);
}

TEST_F(PictureManagerTest, EachLandingPaysTheIncomeLevel) {
    openWithoutLoops(100.0f);
    const std::string& income = manager().incomeUpgradeBase->nameOfUpgrade;
    int money = prefs().get("MONEY");
    land(1);
    EXPECT_EQ(prefs().get("MONEY"), money + 1);
    prefs().set(income, 3);
    land(1);
    // The first landing paid 1 and this one pays 3 at level 3, which makes 4 over the starting
    // money.
    EXPECT_EQ(prefs().get("MONEY"), money + 4);
}

TEST_F(PictureManagerTest, TheIndicatorRunsAlongThePictureWithTheFill) {
    openWithoutLoops(10.0f);
    Vec3 atZero = manager().returntheSpotToPaint();
    land(5);
    simulate(2.0f);
    Vec3 atHalf = manager().returntheSpotToPaint();
    EXPECT_GT(atHalf.y, atZero.y);
    EXPECT_GT(atHalf.x, atZero.x);
    Vec3 centre = manager().picSlider->transform().parent()->position();
    // Five of ten balls fill half the picture, so the spot must lie at its centre on both axes.
    EXPECT_NEAR(atHalf.x, centre.x, 0.05f);
    EXPECT_NEAR(atHalf.y, centre.y, 0.05f);
}

TEST_F(PictureManagerTest,
       CompletionAdvancesTheStoreReportsTheLevelAndTheNextSceneShowsTheNextPicture) {
    openWithoutLoops(10.0f);
    // Money and one upgrade's LEVEL entry are moved off their starting values, so the checks below
    // hold only if completion writes them back.
    prefs().set("MONEY", 5000);
    prefs().set(manager().incomeUpgradeBase->nameOfUpgrade + std::string("LEVEL"), 4);
    land(10);
    simulate(2.0f);
    ASSERT_TRUE(manager().hasCompleted);
    EXPECT_EQ(prefs().get("CURRENTLEVEL"), 2);
    EXPECT_EQ(prefs().get("PICTUREX"), 1);
    EXPECT_EQ(prefs().get("PICTUREPROGRESS"), 0);
    int startingMoney = game::ProgressionSaver::instance->startingMoney;
    EXPECT_EQ(prefs().get("MONEY"), startingMoney);
    for (const auto& upgrade : game::ProgressionSaver::instance->upgradeBases)
        EXPECT_EQ(prefs().get(upgrade->nameOfUpgrade + std::string("LEVEL")), 1);

    land(1); // a ball still in flight
    // A landing after completion must neither pay nor count, or the next level would begin with
    // money and progress from this one.
    EXPECT_EQ(prefs().get("MONEY"), startingMoney) << "the next level starts clean";
    simulate(0.2f);
    EXPECT_EQ(prefs().get("PICTUREPROGRESS"), 0) << "the next picture's count stays 0";

    GameObject& winPanel = object("WinPanel");
    // The panel opens some time after completion, so the loop waits for it, for at most 600 frames
    // or 10 s.
    for (int i = 0; i < 600 && !winPanel.activeSelf(); ++i)
        step();
    ASSERT_TRUE(winPanel.activeSelf());
    game::UiManager::instance->nextLevel();
    step();
    step();

    std::vector<std::pair<ProgressionStatus, std::string>> events;
    for (const ProgressionEvent& event : analytics_->sent())
        events.emplace_back(event.status, event.id);
    using enum ProgressionStatus;
    // The whole list is compared, so a repeated or misplaced report fails as well as a lost one.
    EXPECT_EQ(events, (std::vector<std::pair<ProgressionStatus, std::string>>{
                          {Start, "level1"}, {Complete, "level1"}, {Start, "level2"}}));
    ASSERT_TRUE(PictureManager::instance);
    EXPECT_FALSE(PictureManager::instance->hasCompleted);
    EXPECT_EQ(PictureData::instance->getCurrentIndex(), 1);
    EXPECT_EQ(PictureManager::instance->picSlider->sprite.get(),
              PictureData::instance->allPictures[1].get());
}

TEST_F(PictureManagerTest, ConfettiSwitchesOnOneByOneAfterTheSpin) {
    openWithoutLoops(10.0f);
    land(10);
    GameObject& confetti = object("Confetti");
    // A time of -1 means not seen yet; only the first frame in which an effect is active replaces
    // it.
    std::vector<double> switchedOn(static_cast<size_t>(confetti.transform().childCount()), -1.0);
    double completedAt = -1.0;
    for (int i = 0; i < 300; ++i) {
        step();
        double now = engine().world().time().time();
        if (completedAt < 0 && manager().hasCompleted)
            completedAt = now;
        for (size_t c = 0; c < switchedOn.size(); ++c) {
            if (switchedOn[c] < 0 &&
                confetti.transform().child(static_cast<int>(c))->gameObject().activeSelf())
                switchedOn[c] = now - completedAt;
        }
    }
    // The three effects are expected 1.5, 1.7 and 1.9 s after completion, within three frames or
    // 0.05 s.
    ASSERT_EQ(switchedOn.size(), 3u);
    // The spin ends 1.3 s after completion; the effects follow 0.2 s apart.
    for (size_t c = 0; c < switchedOn.size(); ++c)
        EXPECT_NEAR(switchedOn[c], 1.3 + 0.2 * static_cast<double>(c + 1), 3 * frame);
}

TEST_F(PictureManagerTest, APictureShownShortOf099NeverCompletes) {
    // 98 of 100 is the highest whole count whose share stays under 0.99.
    for (int landed : {91, 95, 98}) {
        SCOPED_TRACE(std::to_string(landed) + " of 100 balls");
        restartEngine();
        prefs().set("PICTUREPROGRESS", 0); // the balls of the case before
        openWithoutLoops(100.0f);
        land(landed);
        simulate(5.0f);
        EXPECT_NEAR(manager().picSlider->fillAmount(), landed / 100.0f, 1e-3f);
        EXPECT_FALSE(manager().hasCompleted);
        EXPECT_TRUE(SpawnSystem::instance->canMove);
        EXPECT_EQ(prefs().get("CURRENTLEVEL"), 1);
        EXPECT_FALSE(object("WinPanel").activeSelf());
    }
}
