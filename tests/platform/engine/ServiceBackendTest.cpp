/*
 * Checks that an engine given its own analytics, social and haptics back-ends routes calls to
 * those objects. The fixture keeps a pointer to each back-end it puts in the options, so the test
 * can call through the engine and then read the results from its own side.
 */
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include <filesystem>

using namespace platform;

namespace {

// Back-ends that keep what reaches them in memory, as a test or a tool would.
class MemoryAnalytics : public Analytics {
public:
    void initialise() override { ++initialisations; }
    int initialisations = 0;

protected:
    // Drops the event here; the list read through sent() is kept by the base class.
    void send(const ProgressionEvent&) override {}
};

class MemorySocial : public SocialSdk {
protected:
    void start(bool) override {}
};

class MemoryHaptics : public Haptics {
protected:
    void playMedium() override {}
};

class ServiceBackendTest : public EngineFixture {
protected:
    EngineOptions options() const override {
        EngineOptions options = EngineFixture::options();
        options.dataDir = data_.path();
        options.analytics = analytics_;
        options.social = social_;
        options.haptics = haptics_;
        return options;
    }

    // A temporary data directory keeps the check for a missing analytics file independent of
    // earlier runs.
    TempDirectory data_;
    std::shared_ptr<MemoryAnalytics> analytics_ = std::make_shared<MemoryAnalytics>();
    std::shared_ptr<MemorySocial> social_ = std::make_shared<MemorySocial>();
    std::shared_ptr<MemoryHaptics> haptics_ = std::make_shared<MemoryHaptics>();
};

} // namespace

TEST_F(ServiceBackendTest, TheEngineUsesTheBackEndsItIsGivenAndWritesNoFilesForThem) {
    engine().analytics().initialise();
    engine().analytics().progression(ProgressionStatus::Start, "level1");
    engine().social().initialise();
    engine().haptics().playMediumImpact();

    EXPECT_EQ(analytics_->initialisations, 1);
    // Stops the test here on a wrong size, since the next line indexes the first element.
    ASSERT_EQ(analytics_->sent().size(), 1u);
    EXPECT_EQ(analytics_->sent()[0].id, "level1");
    EXPECT_EQ(social_->initialisations(), 1);
    EXPECT_EQ(haptics_->mediumImpacts(), 1);
    EXPECT_FALSE(std::filesystem::exists(engine().dataDirectory().path() / "analytics.jsonl"));
}
