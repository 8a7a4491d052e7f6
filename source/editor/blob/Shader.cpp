/*
 * Wraps one OpenGL shader object: the constructor creates and compiles it, and a failed compile
 * shows only when checkForCompilationErrors asks for the status.
 */
#include "editor/blob/Shader.h"

#include <glad/gl.h>

namespace Plugin
{
namespace
{
constexpr GLsizei maximumLogLength = 4096;
}

Shader::Shader (const std::string& source, ShaderType type) : RenderingResource (ResourceKind::shader)
{
    name = glCreateShader (toGL (type));
    const auto* text = source.c_str();
    // OpenGL copies the text during this call, so the source need not outlive the constructor. The
    // null length array means the text ends at its terminating zero.
    glShaderSource (name, 1, &text, nullptr);
    glCompileShader (name);
}

Shader::~Shader()
{
    glDeleteShader (name);
}

bool Shader::checkForCompilationErrors (std::string* log) const
{
    GLint status = GL_FALSE;
    glGetShaderiv (name, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    if (log != nullptr)
    {
        std::string text ((size_t)maximumLogLength, '\0');
        GLsizei length = 0;
        glGetShaderInfoLog (name, maximumLogLength, &length, text.data());
        *log = text.substr (0, (size_t)length);
    }
    return false;
}
} // namespace Plugin
