/*
 * Lets a marble run down the "track" scene into the finish line and checks the payment, the
 * pop-up, the haptics and the marble's return to the top. Nothing has to push the marble:
 * untilPaid steps frames until the stored money changes. It stops in the very frame of the
 * payment, so the checks after it see the state right after the crossing.
 */
#include "gameplay/marble/FinishLine.h"
#include "gameplay/GameplayFixture.h"

#include "platform/render/TrailRenderer.h"
#include "platform/ui/Text.h"

#include <limits>

using namespace game;

namespace {

class FinishLineTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        open("track");
    }
    /// Steps until the money changes, at most `seconds`; true when it did.
    bool untilPaid(float seconds = 2.0f) {
        // Only a change in the stored amount counts, so a crossing that leaves the money as it
        // was, such as one at the top of its range, would go unseen.
        int32_t before = prefs().get("MONEY");
        for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
            step();
            if (prefs().get("MONEY") != before)
                return true;
        }
        return false;
    }
    /// The copies of the pop-up template (active roots called PopUp).
    std::vector<GameObject*> popUps() {
        std::vector<GameObject*> copies;
        for (GameObject* root : engine().world().roots()) {
            // The inactive template has the same name as its copies, so activeSelf tells them
            // apart.
            if (root->name() == "PopUp" && root->activeSelf())
                copies.push_back(root);
        }
        return copies;
    }
};

TEST_F(FinishLineTest, AMarbleThatRunsIntoTheLineIsPaidForAndGoesBackUp) {
    ASSERT_TRUE(untilPaid());
    // The store starts with 1000 and a crossing pays 1, and the label shortens 1001 to $1K.
    EXPECT_EQ(prefs().get("MONEY"), 1001);
    EXPECT_EQ(get<Text>("Money").text, "$1K");
    GameObject& marble = object("Marble0");
    EXPECT_TRUE(marble.activeSelf());
    EXPECT_GT(marble.transform().position().y, 9.0f);
    EXPECT_EQ(marble.transform().position().z, 0.0f);
    EXPECT_LT(marble.transform().localScale().x, 0.5f);
    EXPECT_EQ(haptics_->mediumImpacts(), 1);
    EXPECT_NE(object("Finish").transform().localScale(), Vec3(1.0f)) << "the Feedback punch runs";
}

TEST_F(FinishLineTest, ThePopUpShowsTheIncomeWhereTheMarbleCrossed) {
    struct Case {
        int32_t income;
        const char* text;
    };
    // The largest value, 2147483647, shows that digits are cut and not rounded: 2.147 becomes
    // 2.14, not 2.15.
    for (const Case& c : {Case{1, "$1"}, Case{1500, "$1.5K"}, Case{2'000'000, "$2M"},
                          Case{std::numeric_limits<int32_t>::max(), "$2.14B"}}) {
        restartEngine();
        open("track");
        prefs().set("INCOME", c.income);
        // Read before the run, because by the time untilPaid returns the marble has left the line.
        float x = object("Marble0").transform().position().x;
        ASSERT_TRUE(untilPaid());
        std::vector<GameObject*> copies = popUps();
        ASSERT_EQ(copies.size(), 1u) << c.text;
        Transform& popUp = copies[0]->transform();
        EXPECT_EQ(popUp.child(0)->gameObject().getComponent<Text>()->text, c.text);
        EXPECT_NEAR(popUp.position().x, x, 0.01f);
        EXPECT_NEAR(popUp.position().y, 0.5f, 0.1f);
        EXPECT_EQ(popUp.position().z, -3.0f);
        EXPECT_EQ(popUp.rotation(), Quat(1, 0, 0, 0));
        EXPECT_FALSE(object("PopUp").activeSelf()) << "the template stays as it was";
    }
}

TEST_F(FinishLineTest, IncomeIsAddedToTheMoneyHeldAtTheTopOfItsRange) {
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();
    prefs().set("INCOME", 1000);
    // Adding 1000 would overflow int32_t, so the sum stops at the largest value. Starting 10 below
    // it still lets untilPaid see a change.
    prefs().set("MONEY", largest - 10);
    ASSERT_TRUE(untilPaid());
    EXPECT_EQ(prefs().get("MONEY"), largest);
}

TEST_F(FinishLineTest, EachCrossingPaysOnce) {
    int crossings = 0;
    // After the first payment the marble has to come down from the drop zone again, so each round
    // gets 4 s instead of 2.
    for (int i = 0; i < 5; ++i)
        crossings += untilPaid(4.0f);
    EXPECT_EQ(crossings, 5);
    EXPECT_EQ(prefs().get("MONEY"), 1005);
    EXPECT_EQ(popUps().size(), 5u);
}

TEST_F(FinishLineTest, AMarbleSentBackUpLeavesTheTrackAndComesBackAfresh) {
    GameObject& marble = object("Marble0");
    // A trail shows where the marble has been; one that comes back starts a fresh trail.
    auto* trail = marble.addComponent<TrailRenderer>();
    simulate(0.2f);
    ASSERT_FALSE(trail->points().empty());
    ASSERT_TRUE(untilPaid());
    ASSERT_GT(marble.transform().position().y, 9.0f) << "at the drop zone";
    step();
    // Without this check an empty trail would pass the loop below untested.
    ASSERT_FALSE(trail->points().empty());
    for (const TrailPoint& point : trail->points())
        EXPECT_GT(point.position.y, 9.0f) << "no streak from the finish line up to the drop zone";
}

TEST_F(FinishLineTest, ABodyWithoutTheBallIsIgnored) {
    // With the marble off, any payment or pop-up could only come from the plain body.
    object("Marble0").setActive(false);
    GameObject& plain = object("Plain");
    plain.setActive(true);
    EXPECT_FALSE(untilPaid());
    EXPECT_TRUE(plain.activeSelf());
    // The plain body stays low, so it was not sent up to the drop zone.
    EXPECT_LT(plain.transform().position().y, 1.0f);
    EXPECT_TRUE(popUps().empty());
    EXPECT_EQ(haptics_->mediumImpacts(), 0);
}

} // namespace
