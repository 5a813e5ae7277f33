/*
 * Forwards each call on a handle to the tween's record, looked up afresh by index and generation,
 * so that no pointer to a record is kept between calls. Without a live record a setter changes
 * nothing and still returns a copy, so a chain runs through.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace platform {

TweenRecord* Tween::record() const {
    if (!manager_)
        return nullptr;
    TweenRecord* record = manager_->find(index_, generation_);
    // An orphaned record counts as dead even while the manager still finds it.
    return record && !record->orphaned() ? record : nullptr;
}

bool Tween::isPlaying() const {
    const TweenRecord* r = record();
    return r && r->playing && !r->finished;
}

bool Tween::isComplete() const {
    const TweenRecord* r = record();
    return r && r->finished;
}

Tween Tween::setEase(Ease ease) {
    if (TweenRecord* r = record())
        r->ease = ease;
    return *this;
}

Tween Tween::setDelay(float seconds) {
    if (TweenRecord* r = record())
        r->setDelay(seconds);
    return *this;
}

Tween Tween::setLoops(int count, LoopType type) {
    if (TweenRecord* r = record()) {
        // Any negative count becomes -1, and 0 becomes 1.
        r->loops = count < 0 ? -1 : std::max(count, 1);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::from(Vec3 start) {
    if (TweenRecord* r = record())
        r->startFrom(Vec4(start, 0.0f));
    return *this;
}

Tween Tween::from(float start) {
    // A single float travels in x, with the other components zero.
    return from(Vec3(start, 0.0f, 0.0f));
}

Tween Tween::onComplete(std::function<void()> callback) {
    if (TweenRecord* r = record())
        r->onComplete = std::move(callback);
    return *this;
}

Tween Tween::setOwner(Object& owner) {
    if (TweenRecord* r = record())
        r->owner = Ref<Object>(owner);
    return *this;
}

Tween Tween::destroyObjectOnComplete() {
    if (TweenRecord* r = record())
        r->destroyObject = true;
    return *this;
}

Tween Tween::setAutoKill(bool autoKill) {
    if (TweenRecord* r = record())
        r->autoKill = autoKill;
    return *this;
}

void Tween::pause() {
    if (TweenRecord* r = record())
        r->playing = false;
}

// Leaves `finished` alone, so a tween kept after its last loop needs restart() to run again.
void Tween::play() {
    if (TweenRecord* r = record())
        r->playing = true;
}

void Tween::restart() {
    if (TweenRecord* r = record())
        r->rewind();
}

void Tween::kill() {
    if (record())
        manager_->records_.erase({index_, generation_});
}

SequenceWait Tween::operator co_await() const {
    Tween tween = *this;
    // The lambda holds its own copy of the handle, as the awaited one may be a temporary. Testing
    // isComplete() too ends the wait for a tween kept by setAutoKill(false), which stays alive
    // after finishing.
    return waitForEnd([tween] { return !tween.isAlive() || tween.isComplete(); });
}

} // namespace platform
