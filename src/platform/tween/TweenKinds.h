#pragma once
// The component kind of the tween library: the authored tween animation.

namespace platform {

class KindRegistry;

void registerTweenKinds(KindRegistry& kinds);

} // namespace platform
