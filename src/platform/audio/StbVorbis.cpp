// The Ogg Vorbis decoder of stb, compiled once for AudioClip, from memory only and for at most
// AudioClip::maxChannels channels (the same settings as AudioClip.cpp).
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_MAX_CHANNELS 2
#include <stb_vorbis.h>

namespace platform {} // namespace platform
