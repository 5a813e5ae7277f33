/*
 * Writes JSON files under the resources folder and loads them by name without extension. An absent
 * file gives an empty result, while a malformed one or a name that climbs out of the assets folder
 * throws SceneError.
 */
#include "support/SceneFixture.h"

#include "platform/core/SceneError.h"

using namespace platform;

using Resources = SceneFixture;

TEST_F(Resources, LoadByNameFromTheResourcesFolder) {
    assets_.write("resources/Settings.json", R"({"volume": 3})");
    start({});
    std::optional<nlohmann::json> settings = engine().assets().loadResource("Settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)["volume"], 3);
}

TEST_F(Resources, AnAbsentResourceIsNoResource) {
    start({});
    EXPECT_FALSE(engine().assets().loadResource("Nothing"));
}

TEST_F(Resources, AMalformedResourceIsAnErrorNamingTheFileLineAndColumn) {
    // The third line is two spaces, then "b": and a space, which puts the stray brace at column 8.
    assets_.write("resources/Broken.json", "{\n  \"a\": 1,\n  \"b\": }\n");
    start({});
    try {
        engine().assets().loadResource("Broken");
        FAIL() << "a malformed resource was accepted";
    } catch (const SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("Broken.json:3:8"), std::string::npos)
            << error.what();
    }
}

TEST_F(Resources, ANameCannotLeaveTheAssetsFolder) {
    start({});
    EXPECT_THROW(engine().assets().loadResource("../../etc/passwd"), SceneError);
}
