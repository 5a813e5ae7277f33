/*
 * Opens a run's first scene from the text given on the command line.
 */
#include "SceneChoice.h"

#include <charconv>

void SceneChoice::open(platform::Engine& engine, const std::string& scene) {
    if (scene.empty()) {
        engine.scenes().open(0);
        return;
    }
    int index = 0;
    // The whole text must be a number that fits an int: "3" is an index, "3b" a name.
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (error == std::errc() && end == scene.data() + scene.size())
        engine.scenes().open(index);
    else
        engine.scenes().open(scene);
}
