/*
 * Asks the HapticManager for haptics at known frames and counts what reaches the in-memory
 * haptics. It covers the rhythm set by the cool-down and the stored VIBRATION setting, which mutes
 * the haptic without stopping the gate.
 */
#include "feedback/HapticManager.h"
#include "feedback/FeedbackFixture.h"

#include "platform/store/PrefsStore.h"

using namespace game;

namespace {

class HapticManagerTest : public FeedbackFixture {
protected:
    void SetUp() override {
        FeedbackFixture::SetUp();
        open({{"scenes/managers.json", managersScene}});
        step();
    }
    /// Asks for a haptic once a frame for `frames` frames; returns the calls that played one.
    std::vector<int> askEveryFrame(int frames) {
        std::vector<int> played;
        for (int call = 0; call < frames; ++call) {
            int before = haptics_->mediumImpacts();
            HapticManager::instance->playTheLightHaptics();
            // The count is compared around the call itself, so a haptic must play immediately to
            // be noted.
            if (haptics_->mediumImpacts() > before)
                played.push_back(call);
            step();
        }
        return played;
    }
};

} // namespace

TEST_F(HapticManagerTest, AskedEveryFrameItPlaysOnAboutEverySixthOrSeventhCall) {
    engine().prefs().set("VIBRATION", 1);
    std::vector<int> played = askEveryFrame(60);
    // Even with every gap at 7 frames, calls 0, 7, ... 56 give nine haptics.
    ASSERT_GE(played.size(), 8u);
    EXPECT_EQ(played[0], 0);
    for (size_t i = 1; i < played.size(); ++i) {
        // The 0.1 s cool-down is six frames of 1/60 s, and rounding in the summed frame times can
        // cost one more.
        int gap = played[i] - played[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap << " before call " << played[i];
    }
}

TEST_F(HapticManagerTest, WithVibrationOffNothingPlaysButTheGateStillCloses) {
    for (int32_t stored : {0, 2}) {
        engine().prefs().set("VIBRATION", stored);
        EXPECT_TRUE(askEveryFrame(60).empty()) << "VIBRATION " << stored;
        // Outlasts the cool-down left by the last call, so the next request meets an open gate.
        simulate(0.2f);
        HapticManager::instance->playTheLightHaptics();
        EXPECT_FALSE(HapticManager::instance->readyAftercoolDown);
        simulate(0.12f);
        EXPECT_TRUE(HapticManager::instance->readyAftercoolDown);
    }
    EXPECT_EQ(haptics_->mediumImpacts(), 0);
}
