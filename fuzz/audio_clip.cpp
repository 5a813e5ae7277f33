// Sound files: an input that starts like an Ogg stream is read as .ogg, any other as .wav.

#include "FuzzText.h"
#include "support/TempDirectory.h"

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDirectory folder;
    bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    std::unique_ptr<AudioClip> clip;
    try {
        clip = AudioClip::read(folder.write(ogg ? "sound.ogg" : "sound.wav", fuzzText(data, size)));
    } catch (const SceneError&) {
        return 0;
    }
    if (!std::isfinite(clip->length()) || clip->length() > float(AudioClip::maxSeconds))
        std::abort();
    return 0;
}
