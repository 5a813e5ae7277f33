// The Ogg Vorbis decoder of stb, compiled once for AudioClip.
#include <stb_vorbis.h>

namespace platform {} // namespace platform
