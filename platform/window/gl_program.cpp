/*
 * Builds shader programs and sets up float vertex attributes. program() compiles the vertex stage,
 * then the fragment stage, then links; a failing step puts its log in `error`, deletes what was
 * made so far and returns 0, so the caller has nothing to release.
 */
#include "platform/window/gl_program.h"

#include <vector>

namespace ph::gl {

namespace {

std::string logOf(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so the result is a terminated string even when the reported length is 0.
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

GLuint shader(GLenum type, const char* source, const char* name, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + logOf(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint program(const char* vertex, const char* fragment, const char* name, std::string& error) {
    GLuint v = shader(GL_VERTEX_SHADER, vertex, name, error);
    if (!v) return 0;
    GLuint f = shader(GL_FRAGMENT_SHADER, fragment, name, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " program: " + logOf(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void floatAttribute(GLuint index, int size, size_t stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(index);
    // GL records the array buffer bound at this moment in the bound VAO, so both must be bound
    // before the call.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

}  // namespace ph::gl
