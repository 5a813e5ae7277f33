// Scene files: what loads must survive a few frames, a copy of every root, saving, and loading
// the saved file again.

#include "FuzzEngine.h"
#include "FuzzText.h"

#include <vector>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine& fuzz = FuzzEngine::get();
    Engine& engine = fuzz.engine();
    try {
        fuzz.openScene(fuzzText(data, size));
    } catch (const SceneError&) {
        return 0;
    }
    fuzz.step(3);
    std::vector<GameObject*> roots = engine.world().roots();
    for (GameObject* root : roots)
        engine.scenes().instantiate(*root);
    fuzz.step(1);
    engine.scenes().save(fuzz.file("scenes/saved.json"));
    engine.scenes().open(1);
    fuzz.step(1);
    return 0;
}
