#pragma once
// The component kind of the audio library (the audio source) and the loader of its clips.

namespace platform {

class Assets;
class KindRegistry;

void registerAudioKinds(KindRegistry& kinds, Assets& assets);

} // namespace platform
