/*
 * Holds one process-wide set of switches in current_ and replaces all of it on each load, so no
 * value from an earlier load lingers. Both loaders end in the custom or the default path, and that
 * path also records which of the two applied.
 */
#include "slicer/core/SlicerConfiguration.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Assets.h"

#include <fmt/format.h>

namespace slicer {

constinit SlicerConfiguration::State SlicerConfiguration::current_{};

void SlicerConfiguration::LoadConfiguration(const Assets& assets) {
    std::string name(SlicerCustomConfiguration::FileName);
    std::optional<nlohmann::json> json = assets.loadResource(name);
    if (json) {
        std::filesystem::path file = assets.resolve("resources/" + name + ".json");
        // FromJson runs before current_ is touched, so when it throws, the earlier switches and
        // the loaded flag stay in force.
        LoadCustomConfiguration(SlicerCustomConfiguration::FromJson(*json, file));
    } else {
        LoadDefaultConfiguration();
    }
}

void SlicerConfiguration::LoadConfiguration() {
    if (Assets::exists())
        LoadConfiguration(Assets::current());
    else
        LoadDefaultConfiguration();
}

void SlicerConfiguration::LoadCustomConfiguration(
    const SlicerCustomConfiguration& configurationFile) {
    current_.customConfigurationLoaded = true;
    current_.values = configurationFile;
}

void SlicerConfiguration::LoadDefaultConfiguration() {
    current_.customConfigurationLoaded = false;
    current_.values = SlicerCustomConfiguration();
}

std::string SlicerConfiguration::ToString() {
    auto word = [](bool value) {
        return value ? "True" : "False";
    };
    const State& s = current_;
    std::string text = "Quorv Slicer Configuration\n";
    text += fmt::format("CustomConfigurationLoaded = {}\n", word(s.customConfigurationLoaded));
    text += "\n";
    // The lines follow the order of the Fields table, and each value is read through its member
    // pointer, so a switch added to the table is printed without a change here.
    for (const SlicerCustomConfiguration::Field& field : SlicerCustomConfiguration::Fields)
        text += fmt::format("{} = {}\n", field.name, word(s.values.*(field.member)));
    return text;
}

} // namespace slicer
