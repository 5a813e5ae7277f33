/*
 * Turns authored entries into running tweens and steers them by id. The running_ list holds one
 * handle per entry at the same index, so play and restart resize it to match tweens before they
 * look for the id. A slot without a tween is filled through startTween, which takes the colour or
 * the transform path and then applies ease, delay, loops and completion settings. When a tween
 * with authored calls ends, its callback comes back through completed, which invokes them. The
 * callbacks point at this component, so onDestroy kills the tweens.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenEntryCodec.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cassert>

namespace platform {

namespace {

using Entry = TweenAnimation::Entry;
using Animation = TweenAnimation::Animation;

} // namespace

const ComponentKind& TweenAnimation::staticKind() {
    static const ComponentKind kind = ComponentKind::define<TweenAnimation>("TweenAnimation")
                                          .field("tweens", &TweenAnimation::tweens)
                                          .onePerObject();
    return kind;
}

void TweenAnimation::play(std::string_view id) {
    // Handles already held keep their index; entries added since the last call get empty handles,
    // which the loop below starts.
    running_.resize(tweens.size());
    for (size_t i = 0; i < tweens.size(); ++i) {
        // Several entries may share an id and each match is handled on its own; an id that matches
        // nothing has no effect.
        if (tweens[i].id != id)
            continue;
        Tween& tween = running_[i];
        if (!tween)
            tween = startTween(i);
        else if (tween.isComplete())
            tween.restart();
        else
            tween.play();
    }
}

void TweenAnimation::pause() {
    for (Tween& tween : running_)
        tween.pause();
}

void TweenAnimation::restart(std::string_view id) {
    running_.resize(tweens.size());
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i].id != id)
            continue;
        Tween& tween = running_[i];
        // Unlike play, this also sends a tween that is midway back to its beginning.
        if (tween)
            tween.restart();
        else
            tween = startTween(i);
    }
}

void TweenAnimation::start() {
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (tweens[i].autoPlay)
            play(tweens[i].id);
    }
}

void TweenAnimation::onDestroy() {
    for (Tween& tween : running_)
        tween.kill();
}

Tween TweenAnimation::startTween(size_t index) {
    const Entry& entry = tweens[index];
    bool colors = entry.animation == Animation::Fade || entry.animation == Animation::Color;
    Tween tween = colors ? startColorTween(entry) : startTransformTween(entry);
    // Auto-kill is off so that TweenManager keeps the record after the last loop; play and restart
    // need it to run the tween again.
    tween.setEase(entry.ease)
        .setDelay(entry.delay)
        .setLoops(entry.loops, entry.loopType)
        .setAutoKill(false)
        .setOwner(*this);
    // Captures the index and not the entry, because a change to the tweens vector could leave a
    // reference dangling.
    if (!entry.onComplete.empty())
        tween.onComplete([this, index] { completed(index); });
    if (entry.destroyOnComplete)
        tween.destroyObjectOnComplete();
    return tween;
}

void TweenAnimation::completed(size_t index) {
    // The list may have shrunk since the tween was started.
    if (index >= tweens.size())
        return;
    // A method may change the list (or destroy this object, which waits for the end of the
    // frame): run a copy.
    std::vector<MethodCall> calls = tweens[index].onComplete;
    for (const MethodCall& call : calls) {
        if (call.target && !call.invoke())
            World::current().log().error(fmt::format(
                "TweenAnimation on \"{}\", tween \"{}\": {} has no method \"{}\"",
                gameObject().name(), tweens[index].id, call.target->kind().name(), call.method));
    }
}

// The first component found wins: an object with both an Image and a Text has its Image coloured.
// The entry's property matters for a MeshRenderer alone. With none of the three, an error is
// logged and an empty handle returned.
Tween TweenAnimation::startColorTween(const Entry& entry) {
    TweenManager& manager = TweenManager::current();
    bool fade = entry.animation == Animation::Fade;
    float d = entry.duration;
    if (auto* image = getComponent<Image>())
        return fade ? manager.fade(*image, entry.alpha, d) : manager.color(*image, entry.color, d);
    if (auto* text = getComponent<Text>())
        return fade ? manager.fade(*text, entry.alpha, d) : manager.color(*text, entry.color, d);
    if (auto* renderer = getComponent<MeshRenderer>())
        return fade ? manager.fade(*renderer, entry.property, entry.alpha, d)
                    : manager.color(*renderer, entry.property, entry.color, d);
    World::current().log().error(
        fmt::format("TweenAnimation on \"{}\": tween \"{}\" colours an Image, a Text or a "
                    "MeshRenderer, and the object has none",
                    gameObject().name(), entry.id));
    return {};
}

Tween TweenAnimation::startTransformTween(const Entry& entry) {
    TweenManager& manager = TweenManager::current();
    Transform& t = transform();
    Vec3 v = entry.value;
    float d = entry.duration;
    Tween tween;
    switch (entry.animation) {
    case Animation::Move:
        // In from-mode the present position becomes the goal and the start is set apart. At (2, 0,
        // 0) with a relative value of (1, 0, 0), the tween runs from (3, 0, 0) to (2, 0, 0);
        // without from it runs from (2, 0, 0) to (3, 0, 0).
        if (entry.from)
            tween = manager.move(t, t.position(), d).from(entry.relative ? t.position() + v : v);
        else
            tween = entry.relative ? manager.moveBy(t, v, d) : manager.move(t, v, d);
        break;
    case Animation::Scale:
        if (entry.from)
            tween =
                manager.scale(t, t.localScale(), d).from(entry.relative ? t.localScale() + v : v);
        else
            tween = manager.scale(t, entry.relative ? t.localScale() + v : v, d);
        break;
    case Animation::RotateBy:
        tween = manager.rotateBy(t, v, d);
        break;
    case Animation::PunchScale:
        tween = manager.punchScale(t, v, d, entry.vibrato, entry.elasticity);
        break;
    case Animation::PunchRotation:
        tween = manager.punchRotation(t, v, d, entry.vibrato, entry.elasticity);
        break;
    // startTween sends these two to startColorTween; they are listed to keep the switch complete
    // over the enum.
    case Animation::Fade:
    case Animation::Color:
        assert(false && "colour tweens start in startColorTween");
        break;
    }
    return tween;
}

} // namespace platform
