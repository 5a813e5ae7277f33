// The tween list of a TweenAnimation: read from a scene, every id played, paused and restarted
// over a second of frames.

#include "FuzzEngine.h"
#include "FuzzText.h"

#include "platform/core/GameObject.h"
#include "platform/scene/JsonFile.h"
#include "platform/tween/TweenAnimation.h"

using namespace platform;

// Wraps the input as the tweens field of a single TweenAnimation, so that it passes through the
// normal scene loader. Input refused with a SceneError ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEngine& fuzz = FuzzEngine::get();
    try {
        nlohmann::json tweens = JsonFile::parse(fuzzText(data, size), "tweens.json");
        // The extra brace levels make one-element arrays: {"objects": [{"id": "tweened", ...,
        // "components": [{...}]}]}.
        nlohmann::json scene = {
            {"objects",
             {{{"id", "tweened"},
               {"name", "Tweened"},
               {"components", {{{"type", "TweenAnimation"}, {"tweens", tweens}}}}}}}};
        fuzz.openScene(scene.dump());
    } catch (const SceneError&) {
        return 0;
    }
    auto* animation = fuzz.engine().world().find("Tweened")->getComponent<TweenAnimation>();
    // A copy, so both loops walk the same ids whatever playing does to the component's own list.
    std::vector<TweenAnimation::Entry> entries = animation->tweens;
    for (const TweenAnimation::Entry& entry : entries)
        animation->play(entry.id);
    fuzz.step(30);
    animation->pause();
    for (const TweenAnimation::Entry& entry : entries)
        animation->restart(entry.id);
    fuzz.step(30);
    return 0;
}
