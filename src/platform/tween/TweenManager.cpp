#include "platform/tween/TweenManager.h"

#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

#include <cassert>

namespace platform {

TweenRecord TweenManager::make(Object& target, TweenProperty property, Vec3 goal, float duration) {
    TweenRecord record;
    record.target = Ref<Object>(target);
    record.property = property;
    record.goal = goal;
    record.duration = duration;
    return record;
}

Tween TweenManager::move(Transform& target, Vec3 position, float duration) {
    return add(make(target, TweenProperty::Position, position, duration));
}

Tween TweenManager::moveBy(Transform& target, Vec3 offset, float duration) {
    TweenRecord record = make(target, TweenProperty::Position, offset, duration);
    record.relative = true;
    return add(std::move(record));
}

Tween TweenManager::moveAxis(Transform& target, int axis, float value, float duration,
                             bool relative) {
    TweenRecord record =
        make(target, TweenProperty::PositionAxis, Vec3(value, 0.0f, 0.0f), duration);
    record.axis = axis;
    record.relative = relative;
    return add(std::move(record));
}

Tween TweenManager::rotateBy(Transform& target, Vec3 degrees, float duration) {
    TweenRecord record = make(target, TweenProperty::Rotation, degrees, duration);
    record.relative = true;
    return add(std::move(record));
}

Tween TweenManager::scale(Transform& target, Vec3 scale, float duration) {
    return add(make(target, TweenProperty::Scale, scale, duration));
}

Tween TweenManager::punchScale(Transform& target, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    return addPunch(make(target, TweenProperty::PunchScale, punch, duration), vibrato, elasticity);
}

Tween TweenManager::punchRotation(Transform& target, Vec3 degrees, float duration, int vibrato,
                                  float elasticity) {
    return addPunch(make(target, TweenProperty::PunchRotation, degrees, duration), vibrato,
                    elasticity);
}

Tween TweenManager::addPunch(TweenRecord record, int vibrato, float elasticity) {
    record.vibrato = vibrato;
    record.elasticity = elasticity;
    return add(std::move(record));
}

Tween TweenManager::lookAt(Transform& target, Vec3 point, float duration) {
    return add(make(target, TweenProperty::LookAt, point, duration));
}

Tween TweenManager::fill(Image& target, float amount, float duration) {
    return value(
        target, [](Object& image) { return static_cast<Image&>(image).fillAmount(); },
        [](Object& image, float fill) { static_cast<Image&>(image).setFillAmount(fill); }, amount,
        duration);
}

Tween TweenManager::value(Object& target, Getter get, Setter set, float to, float duration) {
    assert(get && set);
    TweenRecord record = make(target, TweenProperty::Value, Vec3(to, 0.0f, 0.0f), duration);
    record.getter = get;
    record.setter = set;
    return add(std::move(record));
}

Tween TweenManager::add(TweenRecord record) {
    // The start values are those at the call, so a tween made this frame runs from where its
    // target stands now, whatever older tweens write later in the frame.
    record.startup();
    if (free_.empty()) {
        slots_.emplace_back();
        // Room for every slot to be free at once, so that ending a tween never allocates.
        if (free_.capacity() < slots_.size())
            free_.reserve(2 * slots_.size());
        free_.push_back(static_cast<uint32_t>(slots_.size() - 1));
    }
    uint32_t index = free_.back();
    free_.pop_back();
    Slot& slot = slots_[index];
    slot.record = std::move(record);
    slot.live = true;
    ++live_;
    order_.push_back({index, slot.generation});
    return Tween(*this, index, slot.generation);
}

TweenRecord* TweenManager::find(uint32_t index, uint32_t generation) {
    if (index >= slots_.size())
        return nullptr;
    Slot& slot = slots_[index];
    return slot.live && slot.generation == generation ? &slot.record : nullptr;
}

void TweenManager::release(uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.live)
        return;
    slot.live = false;
    ++slot.generation;
    slot.record = TweenRecord();
    --live_;
    free_.push_back(index);
}

void TweenManager::completeAll(const Object& target) {
    for (const Entry& entry : order_) {
        TweenRecord* record = find(entry.index, entry.generation);
        if (!record || record->target.id() != target.objectId())
            continue;
        record->goToEnd();
        record->finished = true;
        if (record->autoKill)
            release(entry.index);
    }
}

void TweenManager::killAll(const Object& target) {
    for (const Entry& entry : order_) {
        TweenRecord* record = find(entry.index, entry.generation);
        if (record && record->target.id() == target.objectId())
            release(entry.index);
    }
}

void TweenManager::advance(float dt) {
    size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry entry = order_[i];
        TweenRecord* record = find(entry.index, entry.generation);
        if (!record)
            continue;
        if (!record->target) {
            release(entry.index);
            continue;
        }
        if (record->advance(dt))
            finish(entry);
    }
    std::erase_if(order_, [this](const Entry& e) { return !find(e.index, e.generation); });
}

void TweenManager::finish(Entry entry) {
    // The callback is taken out of the record first: it may kill or restart its own tween, or
    // make new tweens that reuse the slot.
    TweenRecord& record = slots_[entry.index].record;
    std::function<void()> callback = std::move(record.onComplete);
    record.onComplete = nullptr;
    bool keep = !record.autoKill;
    if (!keep)
        release(entry.index);
    if (callback)
        callback();
    if (!keep)
        return;
    TweenRecord* kept = find(entry.index, entry.generation);
    if (kept && !kept->onComplete)
        kept->onComplete = std::move(callback);
}

} // namespace platform
