// The PNG decoder of stb_image, compiled once for Texture: from memory only, PNG only (Texture
// checks the size a header announces before decoding).
// stb_image copies zero bytes from a null buffer for an empty first IDAT chunk (harmless, but
// undefined); CMakeLists.txt turns off that one sanitizer check for this file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb_image.h>
