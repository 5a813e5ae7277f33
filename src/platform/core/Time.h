#pragma once
// Engine time: scaled time and frame time, the fixed physics step, the global time scale (which
// survives scene loads), the frame count and the target frame rate.

#include <cstdint>

namespace platform {

class Time {
public:
    static constexpr float fixedStep = 0.02f;

    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    /// Scaled seconds of this frame; inside the fixed step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedStep; }
    float timeScale() const { return timeScale_; }
    /// Usually 1; 0 pauses scaled time. Negative values are clamped to 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Frames begun since the engine started; 1 during the first frame.
    uint64_t frameCount() const { return frameCount_; }
    /// Frames per second the windowed game aims for; -1 means uncapped.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    void beginFrame(float dt) {
        ++frameCount_;
        unscaledDeltaTime_ = dt;
        deltaTime_ = dt * timeScale_;
        time_ += deltaTime_;
    }

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

} // namespace platform
