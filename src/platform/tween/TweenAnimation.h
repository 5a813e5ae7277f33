#pragma once
// Tweens authored on a scene object under ids, each animating the object's own transform or the
// colour of its Image, Text or MeshRenderer; game code plays, pauses and restarts them by id. A
// tween may destroy the object and call authored methods when its last loop ends. In a file:
//   {"type": "TweenAnimation", "tweens": [{"id": "Pulse", "animation": "scale",
//     "value": [1.2, 1.2, 1.2], "duration": 0.3, "ease": "outBack", "loops": 2,
//     "loopType": "yoyo"},
//    {"id": "FadeOut", "animation": "fade", "value": 0, "duration": 0.5,
//     "destroyOnComplete": true, "onComplete": [{"target": {"ref": "hud", "component":
//     "UiManager"}, "method": "UpdateMoney"}]}]}

#include "platform/core/Component.h"
#include "platform/core/MethodCall.h"
#include "platform/tween/Tween.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TweenAnimation : public Component {
public:
    DECLARE_COMPONENT()

    enum class Animation { Move, Scale, RotateBy, PunchScale, PunchRotation, Fade, Color };

    /// One authored tween. `value` is the end of a move (world position) or a scale (local), the
    /// change of a `relative` move, the turn of rotateBy, or the punch. With `from` (moves and
    /// scales only) the tween starts at `value` (a relative move: at the position plus `value`)
    /// and runs to the value the object had when it was played. A fade runs the alpha of the
    /// object's Image, else Text, else MeshRenderer colour `property` to `alpha`; a colour tween
    /// the whole colour to `color` (both authored as "value"). `onComplete` runs, and
    /// `destroyOnComplete` destroys the object, each time the tween's last loop ends. With
    /// `autoPlay` the tween plays on the component's first frame (a pop-up copied from a
    /// template animates itself).
    struct Entry {
        std::string id;
        Animation animation = Animation::Scale;
        Vec3 value{0.0f};
        float alpha = 1.0f;
        Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
        std::string property = "_Color";
        float duration = 0.0f;
        float delay = 0.0f;
        Ease ease = defaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool relative = false;
        bool from = false;
        int vibrato = 10;
        float elasticity = 1.0f;
        bool destroyOnComplete = false;
        std::vector<MethodCall> onComplete;
        bool autoPlay = false;
    };

    std::vector<Entry> tweens;

    /// Runs the tweens with this id: a paused one resumes; one that has not run yet, or has
    /// finished, starts from its beginning.
    void play(std::string_view id);
    /// Pauses every running tween of this component.
    void pause();
    /// Puts the object back where the tweens with this id began and runs them again, delay
    /// included; one that has not run yet just starts.
    void restart(std::string_view id);

    /// Plays the autoPlay tweens.
    void start() override;
    void onDestroy() override;

private:
    Tween startTween(size_t index);
    Tween startTransformTween(const Entry& entry);
    Tween startColorTween(const Entry& entry);
    void completed(size_t index);

    // The tween last started for each entry, by index.
    std::vector<Tween> running_;
};

} // namespace platform
