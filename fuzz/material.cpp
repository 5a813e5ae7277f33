// Material files, with the engine's texture loader behind them.

#include "FuzzEngine.h"
#include "FuzzText.h"

#include "platform/render/Material.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine& fuzz = FuzzEngine::get();
    try {
        auto material =
            Material::read(fuzz.write("materials/fuzz.json", data, size), fuzz.engine().assets());
        // The copy is made and dropped at once, to exercise duplication of whatever was read. Only
        // SceneError counts as a refusal; other exceptions escape.
        material->duplicate();
    } catch (const SceneError&) {
    }
    return 0;
}
