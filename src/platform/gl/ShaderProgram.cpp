/*
 * Compiles the two stages, links them and keeps only the program's name. The constructor ends
 * either with a linked program or with an exception that carries the driver's log. The destructor
 * does not run for an object whose constructor threw, so a failed stage or link deletes its OpenGL
 * objects before the exception leaves. A current context is needed throughout.
 */
#include "platform/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace platform {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 without a log; the buffer then still
    // has one character.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint compile(std::string_view name, GLenum stage, std::string_view source, bool gles) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // OpenGL joins both strings into one source, with the header first because #version must come
    // before any other code. The -1 marks a null-terminated string; a string_view need not be one,
    // so its length is passed.
    const char* parts[] = {header, source.data()};
    const GLint lengths[] = {-1, static_cast<GLint>(source.size())};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("shader \"{}\" ({}): {}", name,
                                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                             log));
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertex,
                             std::string_view fragment, bool gles) {
    GLuint vertexShader = compile(name, GL_VERTEX_SHADER, vertex, gles);
    GLuint fragmentShader = 0;
    try {
        fragmentShader = compile(name, GL_FRAGMENT_SHADER, fragment, gles);
    } catch (...) {
        glDeleteShader(vertexShader);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader);
    glAttachShader(program_, fragmentShader);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go away together with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error(fmt::format("shader \"{}\" (link): {}", name, log));
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program_);
}

} // namespace platform
