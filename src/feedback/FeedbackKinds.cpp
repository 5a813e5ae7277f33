/*
 * Adds the component kinds of the feedback library to a registry. A new component here needs its
 * staticKind in the list below.
 */
#include "feedback/FeedbackKinds.h"

#include "feedback/AudioEventPlay.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticManager.h"
#include "feedback/MaterialPropertyBlockSetting.h"
#include "feedback/PlayAudioClip.h"
#include "feedback/RandomColor.h"
#include "feedback/RandomColorStatic.h"
#include "feedback/RandomPitchSound.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace game {

using namespace platform;

void registerFeedbackKinds(KindRegistry& kinds, Assets& /*assets*/) {
    // The list holds pointers to the static objects inside the staticKind functions. Each is built
    // on its first call and lives until the program exits.
    for (const ComponentKind* kind :
         {&AudioManager::staticKind(), &HapticManager::staticKind(), &PlayAudioClip::staticKind(),
          &RandomPitchSound::staticKind(), &AudioEventPlay::staticKind(),
          &MaterialPropertyBlockSetting::staticKind(), &RandomColor::staticKind(),
          &RandomColorStatic::staticKind()})
        kinds.add(*kind);
}

} // namespace game
