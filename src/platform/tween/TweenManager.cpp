/*
 * Creates tween records, advances them and retires them. The factory methods fill a TweenRecord
 * through make, or through value when a getter and setter pair does the access, and hand it to
 * add, which captures the start values and returns a handle. Records live in records_ and are
 * found by index and generation, while order_ keeps the sequence in which they were added. Erasing
 * a record leaves its entry in order_ behind until advance drops it at the end of a pass. finish
 * runs the completion steps of a tween whose last loop has ended.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cassert>
#include <optional>
#include <string>

namespace platform {

namespace {

Vec4 toVec4(Rgba c) {
    return {c.r, c.g, c.b, c.a};
}
Rgba toRgba(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

// The colour of a graphic of the UI (an Image or a Text), whole or its alpha alone in x.
template <class Graphic>
Vec4 graphicColor(Object& target, const std::string&) {
    // The cast is unchecked. The fade and color overloads take a typed target and pair it with the
    // matching instance of these templates; the unused string is there because renderers need a
    // property name.
    return toVec4(static_cast<Graphic&>(target).color);
}
template <class Graphic>
void setGraphicColor(Object& target, const std::string&, Vec4 value) {
    static_cast<Graphic&>(target).color = toRgba(value);
}
template <class Graphic>
Vec4 graphicAlpha(Object& target, const std::string&) {
    return Vec4(static_cast<Graphic&>(target).color.a, 0.0f, 0.0f, 0.0f);
}
template <class Graphic>
void setGraphicAlpha(Object& target, const std::string&, Vec4 value) {
    // Writes alpha alone, so changes made to red, green and blue during a fade are kept.
    static_cast<Graphic&>(target).color.a = value.x;
}

// Every read-modify-write of a property block goes through this one block, so that a running
// fade allocates nothing per frame once it has grown.
MaterialPropertyBlock& scratchBlock() {
    // The contents last until the next user of the block, so a caller must take what it needs out
    // before calling another helper. The block is shared without a lock.
    static MaterialPropertyBlock block;
    return block;
}

// Looks first in the renderer's property block, then at the shared material, and falls back to
// opaque white when there is no material.
Rgba blockColor(Object& target, const std::string& name) {
    auto& renderer = static_cast<MeshRenderer&>(target);
    MaterialPropertyBlock& block = scratchBlock();
    renderer.getPropertyBlock(block, 0);
    if (std::optional<Rgba> color = block.getColor(name))
        return *color;
    const Material* material = renderer.sharedMaterial();
    return material ? material->color() : Rgba{1.0f, 1.0f, 1.0f, 1.0f};
}
void setBlockColor(Object& target, const std::string& name, Rgba color) {
    auto& renderer = static_cast<MeshRenderer&>(target);
    MaterialPropertyBlock& block = scratchBlock();
    // The present block is read first so that its other properties are still there when it is set
    // again.
    renderer.getPropertyBlock(block, 0);
    block.setColor(name, color);
    renderer.setPropertyBlock(block, 0);
}

Vec4 rendererColor(Object& target, const std::string& name) {
    return toVec4(blockColor(target, name));
}
void setRendererColor(Object& target, const std::string& name, Vec4 value) {
    setBlockColor(target, name, toRgba(value));
}
Vec4 rendererAlpha(Object& target, const std::string& name) {
    return Vec4(blockColor(target, name).a, 0.0f, 0.0f, 0.0f);
}
void setRendererAlpha(Object& target, const std::string& name, Vec4 value) {
    // blockColor returns a copy, which matters because setBlockColor fills the same scratch block
    // again.
    Rgba color = blockColor(target, name);
    color.a = value.x;
    setBlockColor(target, name, color);
}

// Places a single number in x, where the alpha getters and setters expect it: 0.5 becomes (0.5, 0,
// 0, 0).
Vec4 alphaGoal(float alpha) {
    return Vec4(alpha, 0.0f, 0.0f, 0.0f);
}

} // namespace

// Fills in what the tweens have in common. Nothing is registered until add receives the record.
TweenRecord TweenManager::make(Object& target, TweenProperty property, Vec3 goal, float duration) {
    TweenRecord record;
    record.target = Ref<Object>(target);
    record.property = property;
    record.goal = Vec4(goal, 0.0f);
    record.duration = duration;
    return record;
}

Tween TweenManager::move(Transform& target, Vec3 position, float duration) {
    return add(make(target, TweenProperty::Position, position, duration));
}

Tween TweenManager::moveBy(Transform& target, Vec3 offset, float duration) {
    TweenRecord record = make(target, TweenProperty::Position, offset, duration);
    // The goal holds the offset itself; this flag marks it as a change and not as an end position.
    record.relative = true;
    return add(std::move(record));
}

Tween TweenManager::moveAxis(Transform& target, int axis, float value, float duration,
                             bool relative) {
    // The value travels in x whichever axis is meant: 5 along axis 1 is stored as the goal (5, 0,
    // 0) with axis set to 1.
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
    // The fill amount also travels in x alone, so alphaGoal serves here as well.
    return value(
        target,
        [](Object& image, const std::string&) {
            return Vec4(static_cast<Image&>(image).fillAmount(), 0.0f, 0.0f, 0.0f);
        },
        [](Object& image, const std::string&, Vec4 fill) {
            static_cast<Image&>(image).setFillAmount(fill.x);
        },
        alphaGoal(amount), duration);
}

Tween TweenManager::fade(Image& target, float alpha, float duration) {
    return value(target, graphicAlpha<Image>, setGraphicAlpha<Image>, alphaGoal(alpha), duration);
}

Tween TweenManager::fade(Text& target, float alpha, float duration) {
    return value(target, graphicAlpha<Text>, setGraphicAlpha<Text>, alphaGoal(alpha), duration);
}

Tween TweenManager::color(Image& target, Rgba color, float duration) {
    return value(target, graphicColor<Image>, setGraphicColor<Image>, toVec4(color), duration);
}

Tween TweenManager::color(Text& target, Rgba color, float duration) {
    return value(target, graphicColor<Text>, setGraphicColor<Text>, toVec4(color), duration);
}

Tween TweenManager::fade(MeshRenderer& target, std::string property, float alpha, float duration) {
    return value(target, rendererAlpha, setRendererAlpha, alphaGoal(alpha), duration,
                 std::move(property));
}

Tween TweenManager::color(MeshRenderer& target, std::string property, Rgba color, float duration) {
    return value(target, rendererColor, setRendererColor, toVec4(color), duration,
                 std::move(property));
}

// The general form behind the fills, fades and colours. For a MeshRenderer, valueName carries the
// name of the property; the other callers here leave it out.
Tween TweenManager::value(Object& target, Getter get, Setter set, Vec4 to, float duration,
                          std::string valueName) {
    assert(get && set);
    TweenRecord record = make(target, TweenProperty::Value, Vec3(0.0f), duration);
    // Set after make, which takes three components and would lose the fourth, the alpha of a
    // colour.
    record.goal = to;
    record.getter = get;
    record.setter = set;
    record.valueName = std::move(valueName);
    return add(std::move(record));
}

Tween TweenManager::add(TweenRecord record) {
    // The start values are those at the call, so a tween made this frame runs from where its
    // target stands now, whatever older tweens write later in the frame.
    record.startup();
    // The record sits behind a unique_ptr, so its address stays the same when the container moves
    // its elements.
    Entry entry = records_.insert(std::make_unique<TweenRecord>(std::move(record)));
    order_.push_back(entry);
    return Tween(*this, entry.index, entry.generation);
}

// Gives null for an entry whose record is gone; the generation tells an old handle from a newer
// tween in the same slot.
TweenRecord* TweenManager::find(uint32_t index, uint32_t generation) {
    std::unique_ptr<TweenRecord>* record = records_.find({index, generation});
    return record ? record->get() : nullptr;
}

// Takes the target's tweens to their end at once. The onComplete callbacks are not called and
// destroyObject is not acted on here, as that happens in finish. A record without auto-kill stays,
// marked as finished.
void TweenManager::completeAll(const Object& target) {
    for (const Entry& entry : order_) {
        TweenRecord* record = find(entry.index, entry.generation);
        if (!record || record->target.id() != target.objectId())
            continue;
        record->goToEnd();
        record->finished = true;
        if (record->autoKill)
            records_.erase(entry);
    }
}

// Drops the target's tweens where they stand, without going to the end or calling back.
void TweenManager::killAll(const Object& target) {
    for (const Entry& entry : order_) {
        TweenRecord* record = find(entry.index, entry.generation);
        if (record && record->target.id() == target.objectId())
            records_.erase(entry);
    }
}

void TweenManager::advance(float dt) {
    // The count is fixed before the loop: if three tweens exist and a callback adds a fourth, the
    // fourth first advances in the next call.
    size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, not referenced, because a callback may add tweens and make order_ reallocate.
        Entry entry = order_[i];
        TweenRecord* record = find(entry.index, entry.generation);
        if (!record)
            continue;
        if (record->orphaned()) {
            records_.erase(entry);
            continue;
        }
        if (record->advance(dt))
            finish(entry);
    }
    // Stale entries are removed after the loop, so that the indices used by the loop do not shift.
    std::erase_if(order_, [this](const Entry& e) { return !find(e.index, e.generation); });
}

void TweenManager::finish(Entry entry) {
    // The callback is taken out of the record first: it may kill or restart its own tween, or
    // make new tweens that reuse the slot.
    TweenRecord& record = **records_.find(entry);
    std::function<void()> callback = std::move(record.onComplete);
    record.onComplete = nullptr;
    // The object is noted before the record is erased, since record is a dangling reference after
    // that. A Ref is used because the callback may itself destroy the object, and get is checked
    // again below.
    Ref<GameObject> doomed;
    // Gives null for a target that is not a Component, in which case no object is destroyed.
    auto* component = dynamic_cast<Component*>(record.target.get());
    if (record.destroyObject && component)
        doomed = Ref<GameObject>(component->gameObject());
    bool keep = !record.autoKill;
    if (!keep)
        records_.erase(entry);
    if (callback)
        callback();
    // Comes after the callback, so the authored methods run before the destruction is requested.
    if (GameObject* object = doomed.get())
        World::current().destroy(*object);
    if (!keep)
        return;
    // Looked up afresh because the callback may have killed the tween. The callback is put back so
    // that a restarted tween calls it again, unless a new one was set in the meantime.
    TweenRecord* kept = find(entry.index, entry.generation);
    if (kept && !kept->onComplete)
        kept->onComplete = std::move(callback);
}

} // namespace platform
