/*
 * Compiles a vertex and a fragment shader and links them into a program, handing back 0 and the
 * driver's log on failure. The failing object is deleted on the way out, so the caller owns
 * nothing but a program that linked.
 */
#include "app/desktop/GlProgram.h"

namespace app {

namespace {

// Puts why `object` (a shader or a program) failed its `step` into `error`, deletes it and gives 0.
template <class GetLog, class Delete>
GLuint failed(GLuint object, GetLog getLog, Delete remove, const char* step, std::string& error) {
    // The zeroed buffer keeps the message terminated even if no log is written; a longer log is
    // cut to 1023 characters.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    error = std::string("shader ") + step + " failed: " + log;
    remove(object);
    return 0;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) return failed(shader, glGetShaderInfoLog, glDeleteShader, "compilation", error);
    return shader;
}

} // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // The vertex shader has already compiled, so it would leak if the fragment shader's
        // failure returned directly.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader alive until its program goes, so both can be given up here
    // whatever the link result.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) return failed(program, glGetProgramInfoLog, glDeleteProgram, "linking", error);
    return program;
}

} // namespace app
