#pragma once
// The bytes of a PCM WAV file of silent 16-bit frames, for tests that need sound files.

#include <string>

std::string wavFile(int channels, int frequency, int frames);
