/*
 * Checks how a JSON definition file becomes an UpgradeBase and how a bad file is reported. A test
 * writes the file, opens a scene whose ProgressionSaver lists it, and then reads the definition
 * through the saver's instance or catches the SceneError that opening throws.
 */
#include "progression/UpgradeBase.h"

#include "feedback/FeedbackKinds.h"
#include "platform/core/SceneError.h"
#include "platform/store/PrefsStore.h"
#include "progression/ProgressionKinds.h"
#include "progression/ProgressionSaver.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

using namespace game;

namespace {

class UpgradeBaseTest : public SceneFixture {
protected:
    // Extends the base fixture's options: the store goes to this test's own folder, and the scene
    // may use the component kinds of the two registrations.
    EngineOptions options() const override {
        EngineOptions options = SceneFixture::options();
        options.dataDir = data_.path();
        options.registrations = {registerFeedbackKinds, registerProgressionKinds};
        return options;
    }
    /// Opens a scene whose ProgressionSaver uses the definition file `text`.
    void openWith(const std::string& text) {
        // The definition has to be on disk before the scene opens, as it is read then. A second
        // call in the same test replaces it.
        assets_.write("upgrades/blade.json", text);
        start({{"scenes/level.json", R"({"objects": [{"name": "Managers", "components": [
                   {"type": "ProgressionSaver", "upgradeBases": ["upgrades/blade.json"]}]}]})"}});
        engine().scenes().open(0);
    }

    // Lives as long as the test, so repeated openWith() calls share one store.
    TempDirectory data_;
};

} // namespace

TEST_F(UpgradeBaseTest, AFileGivesTheKeysItHasAndDefaultsForTheRest) {
    openWith(R"({"nameOfUpgrade": "BLADESIZE", "startingPrice": 15, "maxLimit": 30})");
    const UpgradeBase& upgrade = *ProgressionSaver::instance->ReturnAllUpgradeBases().at(0);
    EXPECT_EQ(upgrade.nameOfUpgrade, "BLADESIZE");
    EXPECT_EQ(upgrade.startingPrice, 15);
    EXPECT_EQ(upgrade.maxLimit, 30);
    // This key and `index` are not in the file, so 10 and 1 are the defaults.
    EXPECT_EQ(upgrade.priceIncreaseFactor, 10);
    EXPECT_EQ(upgrade.index, 1);
    // The starting price also reaches the store, under the upgrade's name followed by PRICE.
    EXPECT_EQ(engine().prefs().get("BLADESIZEPRICE"), 15);

    openWith("{}");
    EXPECT_EQ(ProgressionSaver::instance->ReturnAllUpgradeBases().at(0)->nameOfUpgrade,
              "MARBLECOUNT");
}

TEST_F(UpgradeBaseTest, AMalformedFileIsASceneErrorNamingTheFileAndTheKey) {
    // 3000000000 is a whole number but larger than the int32_t maximum 2147483647, hence its own
    // message. In the last text the 21 characters end after a comma, so the error is at column 22,
    // one past the end.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"startingPrice": "ten"})", "blade.json: /startingPrice: expected an integer"},
        {R"({"maxLimit": 3000000000})", "blade.json: /maxLimit: expected an integer in range"},
        {R"({"index": 1.5})", "blade.json: /index: expected an integer"},
        {R"({"nameOfUpgrade": 5})", "blade.json: /nameOfUpgrade: expected a string"},
        {R"({"nameOfUpgrade": ""})", "blade.json: /nameOfUpgrade: expected a non-empty name"},
        {R"({"price": 10})", "blade.json: /price: unknown key"},
        {R"([10, 10])", "blade.json: expected an object"},
        {R"({"startingPrice": 10,)", "blade.json:1:22: malformed JSON"},
    };
    for (const auto& [text, message] : cases) {
        try {
            openWith(text);
            // Reached when openWith() returned without throwing; the loop then goes on to the next
            // text.
            ADD_FAILURE() << "accepted " << text;
        } catch (const SceneError& e) {
            // The message must lead from the scene file and the component through the field to the
            // definition file, so all three parts are looked for.
            EXPECT_THAT(e.what(), ::testing::HasSubstr("level.json: /objects/0/components/0"));
            EXPECT_THAT(e.what(),
                        ::testing::HasSubstr("field \"upgradeBases\" of ProgressionSaver"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(message));
        }
    }
}
