#pragma once
// The bytes of a small PCM WAV file, for tests that need a sound asset.

#include <string>

namespace platform {

/// A WAV file of `frames` silent frames of 16-bit samples.
std::string silentWav(int channels, int frequency, int frames);

} // namespace platform
