// The slicer's settings file.

#include "FuzzText.h"

#include "platform/scene/JsonFile.h"
#include "slicer/core/SlicerCustomConfiguration.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        // The result is dropped: the input passes if it is read or refused with SceneError, while
        // any other exception escapes as a failure.
        slicer::SlicerCustomConfiguration::FromJson(
            JsonFile::parse(fuzzText(data, size), "SlicerConfiguration.json"),
            "SlicerConfiguration.json");
    } catch (const SceneError&) {
    }
    return 0;
}
