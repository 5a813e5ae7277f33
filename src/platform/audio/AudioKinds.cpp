/*
 * Makes audio sources known to the kind registry and teaches the asset store to load clips; an
 * empty path yields null, while an unreadable file makes AudioClip::read throw.
 */
#include "platform/audio/AudioKinds.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/KindRegistry.h"
#include "platform/scene/Assets.h"

namespace platform {

void registerAudioKinds(KindRegistry& kinds, Assets& assets) {
    kinds.add(AudioSource::staticKind());
    assets.addLoader(typeid(AudioClip), [](const std::string&, const std::filesystem::path& file) {
        return file.empty() ? nullptr : std::unique_ptr<Object>(AudioClip::read(file));
    });
}

} // namespace platform
