#pragma once
// The OpenGL functions and names the renderer calls: through libepoxy natively; on the web from
// emscripten's OpenGL ES 3.0 headers, which WebGL 2 implements.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2 has no mirror-once wrap mode (TextureCache never asks for it there); the name keeps
// the value of the OpenGL ES extension's.
#define GL_MIRROR_CLAMP_TO_EDGE 0x8743
#else
#include <epoxy/gl.h>
#endif
