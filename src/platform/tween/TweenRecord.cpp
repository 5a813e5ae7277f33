#include "platform/tween/TweenRecord.h"

#include "platform/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The rotation whose forward (+z) points along `direction` with its up as close to world up as
// it can be; straight up or down, its up turns to -z or +z. No direction keeps `current`.
Quat lookRotation(Vec3 direction, Quat current) {
    if (glm::length(direction) < 1e-6f)
        return current;
    Vec3 forward = glm::normalize(direction);
    Vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(up, forward)) < 1e-6f)
        up = Vec3(0.0f, 0.0f, -forward.y);
    return glm::quatLookAtLH(forward, up);
}

bool isPunch(TweenProperty property) {
    return property == TweenProperty::PunchScale || property == TweenProperty::PunchRotation;
}

} // namespace

Transform& TweenRecord::transform() const {
    return static_cast<Transform&>(*target);
}

Vec4 TweenRecord::read() const {
    switch (property) {
    case TweenProperty::Position:
        return Vec4(transform().position(), 0.0f);
    case TweenProperty::PositionAxis:
        return Vec4(transform().position()[axis], 0.0f, 0.0f, 0.0f);
    case TweenProperty::Rotation:
        return Vec4(transform().eulerAngles(), 0.0f);
    case TweenProperty::Scale:
    case TweenProperty::PunchScale:
        return Vec4(transform().localScale(), 0.0f);
    case TweenProperty::PunchRotation:
        return Vec4(transform().localEulerAngles(), 0.0f);
    case TweenProperty::Value:
        return getter(*target, valueName);
    case TweenProperty::LookAt:
        break;
    }
    assert(false && "look-at tweens work on rotations");
    return Vec4(0.0f);
}

void TweenRecord::write(Vec4 value) const {
    switch (property) {
    case TweenProperty::Position:
        transform().setPosition(Vec3(value));
        return;
    case TweenProperty::PositionAxis: {
        Vec3 position = transform().position();
        position[axis] = value.x;
        transform().setPosition(position);
        return;
    }
    case TweenProperty::Rotation:
        transform().setEulerAngles(Vec3(value));
        return;
    case TweenProperty::Scale:
    case TweenProperty::PunchScale:
        transform().setLocalScale(Vec3(value));
        return;
    case TweenProperty::PunchRotation:
        transform().setLocalEulerAngles(Vec3(value));
        return;
    case TweenProperty::Value:
        setter(*target, valueName, value);
        return;
    case TweenProperty::LookAt:
        break;
    }
    assert(false && "look-at tweens work on rotations");
}

void TweenRecord::startup() {
    started = true;
    switch (property) {
    case TweenProperty::LookAt:
        beginRotation = transform().rotation();
        endRotation = lookRotation(Vec3(goal) - transform().position(), beginRotation);
        return;
    case TweenProperty::PunchRotation:
        beginRotation = transform().localRotation();
        begin = read();
        return;
    case TweenProperty::PunchScale:
        begin = read();
        return;
    default:
        begin = read();
        end = relative ? begin + goal : goal;
    }
}

void TweenRecord::startFrom(Vec4 value) {
    assert(property != TweenProperty::LookAt && !isPunch(property) &&
           "from-mode needs a start value");
    if (!started)
        startup();
    fromMode = true;
    begin = value;
    write(value);
}

void TweenRecord::setDelay(float seconds) {
    if (advanced)
        return;
    delay = std::max(seconds, 0.0f);
    delayLeft = delay;
    // A delayed tween starts from the values it finds when its delay has passed.
    if (delay > 0.0f && !fromMode)
        started = false;
}

bool TweenRecord::advance(float dt) {
    if (!playing || finished)
        return false;
    advanced = true;
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f)
            return false;
        dt = -delayLeft;
        delayLeft = 0.0f;
    }
    if (!started)
        startup();
    elapsed += dt;
    if (elapsed >= duration) {
        // Whole loops ended in this frame, counted at once: a tiny duration may end more loops
        // in one frame than an int holds.
        double ended = duration > 0.0f ? std::floor(static_cast<double>(elapsed) / duration) : 0.0;
        if (duration <= 0.0f || (loops >= 0 && loop + ended >= loops)) {
            goToEnd();
            finished = true;
            return true;
        }
        elapsed = std::fmod(elapsed, duration);
        loop = nextLoopIndex(loop + ended);
    }
    apply(loop, elapsed / duration);
    return false;
}

int TweenRecord::nextLoopIndex(double index) {
    // Past the cap only the parity (which way a yoyo runs) still shows.
    constexpr double cap = 1 << 30;
    if (index < cap)
        return static_cast<int>(index);
    return static_cast<int>(cap) + static_cast<int>(std::fmod(index, 2.0));
}

void TweenRecord::goToEnd() {
    if (!started)
        startup();
    if (property == TweenProperty::PunchRotation) {
        transform().setLocalRotation(beginRotation);
        return;
    }
    if (property == TweenProperty::PunchScale) {
        write(begin);
        return;
    }
    apply(loops < 0 ? loop : loops - 1, 1.0f);
}

void TweenRecord::rewind() {
    playing = true;
    finished = false;
    loop = 0;
    elapsed = 0.0f;
    delayLeft = delay;
    if (!started)
        return;
    if (property == TweenProperty::LookAt)
        transform().setRotation(beginRotation);
    else if (property == TweenProperty::PunchRotation)
        transform().setLocalRotation(beginRotation);
    else
        write(begin);
}

void TweenRecord::apply(int index, float progress) const {
    bool backwards = loopType == LoopType::Yoyo && index % 2 == 1;
    float e = applyEase(ease, backwards ? 1.0f - progress : progress);
    if (property == TweenProperty::LookAt) {
        transform().setRotation(glm::slerp(beginRotation, endRotation, e));
        return;
    }
    if (isPunch(property)) {
        write(begin + goal * punchShare(e));
        return;
    }
    Vec4 change = end - begin;
    Vec4 start =
        loopType == LoopType::Incremental ? begin + change * static_cast<float>(index) : begin;
    write(start + change * e);
}

float TweenRecord::punchShare(float e) const {
    // `vibrato` half swings per second of duration, at least one, each smaller than the last by
    // the same step: the first goes the whole punch, the last a share of 1 / swings. Swings
    // back past the start are scaled by the elasticity (0: never past it, 1: as far as forth).
    float halfSwings = std::max(1.0f, std::floor(static_cast<float>(vibrato) * duration));
    float x = halfSwings * e;
    float swing = std::clamp(std::floor(x), 0.0f, halfSwings - 1.0f);
    float wave = std::sin(std::numbers::pi_v<float> * x) * (halfSwings - swing) / halfSwings;
    return wave < 0.0f ? wave * std::clamp(elasticity, 0.0f, 1.0f) : wave;
}

} // namespace platform
