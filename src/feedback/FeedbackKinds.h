#pragma once
// The component kinds of the feedback library: sound, haptics and material property settings.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerFeedbackKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
