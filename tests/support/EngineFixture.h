#pragma once
// A test fixture that owns a quiet engine (assets from the repository) and advances it in
// fixed frames of 1/60 s.

#include "platform/engine/Engine.h"
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

using namespace platform;

/// Options of an engine that logs nothing to the console and keeps its store in `dataDir`.
inline EngineOptions quietOptionsIn(const std::filesystem::path& dataDir) {
    EngineOptions options;
    options.echoLog = false;
    options.dataDir = dataDir;
    return options;
}

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    void SetUp() override { engine_ = std::make_unique<Engine>(options()); }
    void TearDown() override { engine_.reset(); }

    virtual EngineOptions options() const {
        EngineOptions options;
        options.assetsDir = GAME_TEST_ASSETS;
        options.echoLog = false;
        return options;
    }

    Engine& engine() { return *engine_; }
    PrefsStore& prefs() { return engine_->prefs(); }
    /// Runs whole frames of 1/60 s until `seconds` of unscaled time have passed.
    void simulate(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i)
            engine_->step(frame);
    }
    /// The object called `name`, active or not, found depth first from the roots; throws when
    /// there is none.
    GameObject& object(const std::string& name) {
        for (GameObject* root : engine().world().roots()) {
            if (GameObject* found = findBelow(root->transform(), name))
                return *found;
        }
        throw std::runtime_error("no object " + name);
    }
    /// The component T on the object called `name`; throws when it has none.
    template <class T>
    T& get(const std::string& name) {
        T* found = object(name).getComponent<T>();
        if (!found)
            throw std::runtime_error(name + " has no such component");
        return *found;
    }
    void restartEngine() {
        engine_.reset();
        engine_ = std::make_unique<Engine>(options());
    }

    std::unique_ptr<Engine> engine_;

private:
    static GameObject* findBelow(Transform& t, const std::string& name) {
        if (t.gameObject().name() == name)
            return &t.gameObject();
        for (Transform* child : t.children()) {
            if (GameObject* found = findBelow(*child, name))
                return found;
        }
        return nullptr;
    }
};
