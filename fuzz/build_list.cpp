// Build lists: every scene listed is found again by its name.

#include "FuzzText.h"
#include "support/TempDirectory.h"

#include "platform/scene/BuildList.h"

#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDirectory folder;
    BuildList build;
    try {
        build = BuildList::read(folder.write("build.json", fuzzText(data, size)));
    } catch (const SceneError&) {
        return 0;
    }
    for (int i = 0; i < build.count(); ++i)
        if (!build.indexOf(build.name(i)))
            std::abort();
    return 0;
}
