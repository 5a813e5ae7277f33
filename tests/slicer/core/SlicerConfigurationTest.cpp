/*
 * These tests check how the slicer's switches are read from SlicerConfiguration.json and reported
 * as text. The switches are static state shared by the whole process; the fixture loads them once
 * while it is built, and a test that writes or removes the file must call LoadConfiguration again
 * to see the change. A missing file gives the defaults, a partial file changes just the switches
 * it names, and a bad file throws SceneError and leaves the earlier values in place.
 */
#include "slicer/core/SlicerConfiguration.h"

#include "platform/core/SceneError.h"
#include "slicer/core/SlicerFixture.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace slicer;

namespace {

// The full text for the defaults, compared character for character, so a renamed, added or
// reordered switch has to be changed here as well.
const char* defaultsText = "Quorv Slicer Configuration\n"
                           "CustomConfigurationLoaded = False\n"
                           "\n"
                           "SkipUnmodifiedSlices = True\n"
                           "RefreshSlicesOnUpdate = False\n"
                           "FinalizeOnStart = False\n"
                           "UseFinalizedSlicedMeshComponent = True\n"
                           "SetFinalizedSlicedMeshToBeNoLongerReadable = True\n"
                           "OptimizeFinalizedSlicedMesh = True\n";

class SlicerConfigurationTest : public SlicerFixture {};

class AllFalseConfigurationTest : public SlicerFixture {
protected:
    // The text goes to the fixture's constructor, which writes it before its own load, so the test
    // body starts with these values already in force.
    AllFalseConfigurationTest()
        : SlicerFixture(R"({"SkipUnmodifiedSlices": false, "RefreshSlicesOnUpdate": false,
            "FinalizeOnStart": false, "UseFinalizedSlicedMeshComponent": false,
            "SetFinalizedSlicedMeshToBeNoLongerReadable": false,
            "OptimizeFinalizedSlicedMesh": false})") {}
};

} // namespace

TEST_F(SlicerConfigurationTest, WithoutASettingsFileTheDefaultsApply) {
    EXPECT_FALSE(SlicerConfiguration::CustomConfigurationLoaded());
    EXPECT_TRUE(SlicerConfiguration::SkipUnmodifiedSlices());
    EXPECT_FALSE(SlicerConfiguration::RefreshSlicesOnUpdate());
    EXPECT_FALSE(SlicerConfiguration::FinalizeOnStart());
    EXPECT_TRUE(SlicerConfiguration::UseFinalizedSlicedMeshComponent());
    EXPECT_TRUE(SlicerConfiguration::SetFinalizedSlicedMeshToBeNoLongerReadable());
    EXPECT_TRUE(SlicerConfiguration::OptimizeFinalizedSlicedMesh());
    EXPECT_EQ(SlicerConfiguration::ToString(), defaultsText);
}

// Two of the switches are false by default too, so their values here cannot show that the file was
// read; the four that default to true can.
TEST_F(AllFalseConfigurationTest, SettingsFileReplacesEverySwitch) {
    EXPECT_TRUE(SlicerConfiguration::CustomConfigurationLoaded());
    EXPECT_FALSE(SlicerConfiguration::SkipUnmodifiedSlices());
    EXPECT_FALSE(SlicerConfiguration::UseFinalizedSlicedMeshComponent());
    EXPECT_FALSE(SlicerConfiguration::SetFinalizedSlicedMeshToBeNoLongerReadable());
    EXPECT_FALSE(SlicerConfiguration::OptimizeFinalizedSlicedMesh());
    EXPECT_EQ(SlicerConfiguration::ToString(),
              "Quorv Slicer Configuration\n"
              "CustomConfigurationLoaded = True\n"
              "\n"
              "SkipUnmodifiedSlices = False\n"
              "RefreshSlicesOnUpdate = False\n"
              "FinalizeOnStart = False\n"
              "UseFinalizedSlicedMeshComponent = False\n"
              "SetFinalizedSlicedMeshToBeNoLongerReadable = False\n"
              "OptimizeFinalizedSlicedMesh = False\n");

    // A load without the file must reset the switches, not keep the values of the previous load.
    removeSettings();
    SlicerConfiguration::LoadConfiguration();
    EXPECT_EQ(SlicerConfiguration::ToString(), defaultsText) << "reloading without the file";
}

TEST_F(SlicerConfigurationTest, SwitchesLeftOutKeepTheirDefaults) {
    writeSettings(R"({"FinalizeOnStart": true})");
    SlicerConfiguration::LoadConfiguration();
    EXPECT_TRUE(SlicerConfiguration::CustomConfigurationLoaded());
    EXPECT_TRUE(SlicerConfiguration::FinalizeOnStart());
    EXPECT_TRUE(SlicerConfiguration::SkipUnmodifiedSlices());
}

// The file holds a number where a boolean is required, so any read of it would throw. The getter
// and ToString passing without an exception shows that they work from memory.
TEST_F(SlicerConfigurationTest, ReadingTheSwitchesNeverLoadsTheFile) {
    writeSettings(R"({"SkipUnmodifiedSlices": 1})");
    EXPECT_NO_THROW(SlicerConfiguration::SkipUnmodifiedSlices());
    EXPECT_EQ(SlicerConfiguration::ToString(), defaultsText);
    EXPECT_THROW(SlicerConfiguration::LoadConfiguration(), SceneError) << "only a load reads it";
}

TEST_F(SlicerConfigurationTest, MalformedSettingsAreAnErrorNamingFileAndPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    // The cases are a syntax error on the second line of the text, a value of the wrong type, a
    // misspelled switch name and a top level that is not an object. Errors in a value are placed
    // by its path in the JSON, the syntax error by its line.
    const Case cases[] = {
        {"{\n  \"SkipUnmodifiedSlices\": tru\n}", "SlicerConfiguration.json:2:"},
        {R"({"SkipUnmodifiedSlices": 1})", "/SkipUnmodifiedSlices: expected true or false"},
        {R"({"SkipUnmodifedSlices": true})", "/SkipUnmodifedSlices: unknown switch"},
        {R"([true])", "SlicerConfiguration.json: expected an object"},
    };
    for (const Case& c : cases) {
        writeSettings(c.text);
        try {
            SlicerConfiguration::LoadConfiguration();
            // This is reached when the load did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SceneError& e) {
            // Just the place is searched for, so the rest of the message may be reworded freely.
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
        // The fixture started without a file, so the flag was false before the loop, and no failed
        // load may turn it on.
        EXPECT_FALSE(SlicerConfiguration::CustomConfigurationLoaded())
            << "the switches stay as they were";
    }
}
