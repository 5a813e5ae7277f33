#pragma once
// Tweens authored on a scene object under ids, each animating the object's own transform; game
// code plays, pauses and restarts them by id. In a scene file:
//   {"type": "TweenAnimation", "tweens": [{"id": "Pulse", "animation": "scale",
//     "value": [1.2, 1.2, 1.2], "duration": 0.3, "ease": "outBack", "loops": 2,
//     "loopType": "yoyo"}]}

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/tween/Tween.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TweenAnimation : public Component {
    DECLARE_COMPONENT()

public:
    enum class Animation { Move, Scale, RotateBy, PunchScale, PunchRotation };

    /// One authored tween. `value` is the end of a move (world position) or a scale (local), the
    /// change of a `relative` move, the turn of rotateBy, or the punch. With `from` (moves and
    /// scales only) the tween starts at `value` (a relative move: at the position plus `value`)
    /// and runs to the value the object had when it was played.
    struct Entry {
        std::string id;
        Animation animation = Animation::Scale;
        Vec3 value{0.0f};
        float duration = 0.0f;
        float delay = 0.0f;
        Ease ease = defaultEase;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool relative = false;
        bool from = false;
        int vibrato = 10;
        float elasticity = 1.0f;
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

    void onDestroy() override;

private:
    Tween launch(const Entry& entry);

    // The tween last started for each entry, by index.
    std::vector<Tween> running_;
};

template <>
struct FieldCodec<TweenAnimation::Entry> {
    static void read(const nlohmann::json& j, TweenAnimation::Entry& out, FieldReader& r);
    static nlohmann::json write(const TweenAnimation::Entry& entry, FieldWriter& w);
};

} // namespace platform
