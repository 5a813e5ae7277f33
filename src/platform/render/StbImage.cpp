// The PNG decoder of stb_image, compiled once for Texture: from memory only, PNG only, no side
// above Texture::maxSide.
// stb_image copies zero bytes from a null buffer for an empty first IDAT chunk (harmless, but
// undefined); CMakeLists.txt turns off that one sanitizer check for this file.
#include "platform/render/Texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

static_assert(platform::Texture::maxSide == STBI_MAX_DIMENSIONS);
