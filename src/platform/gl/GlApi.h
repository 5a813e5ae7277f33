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

namespace platform {

/// glBufferSubData that skips empty uploads: WebGL 2 reads a size of 0 as "to the end of the
/// buffer" and refuses the upload as an overflow.
inline void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr bytes, const void* data) {
    if (bytes > 0)
        glBufferSubData(target, offset, bytes, data);
}

} // namespace platform
