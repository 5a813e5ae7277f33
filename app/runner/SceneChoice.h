#pragma once
// The scene a run starts with: a build index, a scene name, or build index 0 when none is given.

#include "platform/engine/Engine.h"

#include <string>

class SceneChoice {
public:
    /// Opens `scene` (digits name a build index). Throws SceneError when it cannot be opened.
    static void open(platform::Engine& engine, const std::string& scene);
};
