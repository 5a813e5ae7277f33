#pragma once
// How a TweenAnimation's authored tweens are read from a scene file, written back and copied:
// each key checked and named in every complaint, names of animations, eases and loop types
// spelled as in the file, a copy made as reading would make it.

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldCopy.h"
#include "platform/tween/TweenAnimation.h"

namespace platform {

template <>
struct FieldCodec<TweenAnimation::Entry> {
    static void read(const nlohmann::json& j, TweenAnimation::Entry& out, FieldReader& r);
    static nlohmann::json write(const TweenAnimation::Entry& entry, FieldWriter& w);
};

/// A tween reading would take as written is copied member by member (the one "value" member its
/// animation uses, the others left at their defaults, as reading leaves them); any other the
/// codec's way.
template <>
struct FieldCopy<TweenAnimation::Entry> {
    static void copy(const TweenAnimation::Entry& from, TweenAnimation::Entry& to, FieldCopier& c);
};

} // namespace platform
