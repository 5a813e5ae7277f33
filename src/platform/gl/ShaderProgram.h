#pragma once
// A linked GLSL program made from one vertex and one fragment source. The sources carry no
// #version line: the program adds the one of the context (GLSL 3.30 core or GLSL ES 3.00), so
// that the same shaders run on desktops and phones.

#include "platform/gl/GlApi.h"

#include <string_view>

namespace platform {

class ShaderProgram {
public:
    /// Throws std::runtime_error with `name` and the compiler's log when a stage does not build.
    ShaderProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                  bool gles);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { glUseProgram(program_); }
    /// -1 when the program has no such uniform (or the compiler dropped it as unused).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace platform
