/*
 * Links two shaders into one program and sets its uniforms by name. Linking does not report
 * failure by itself: the constructor returns either way, and checkForLinkingErrors has to be
 * asked. The setters then share one pattern, looking up the location and writing only if it
 * exists, and they write to the program in use, hence use() before set().
 */
#include "editor/blob/Program.h"

#include "editor/blob/Shader.h"

#include <glad/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace Plugin
{
namespace
{
constexpr GLsizei maximumLogLength = 4096;
}

Program::Program (const Shader& vertex, const Shader& fragment) : RenderingResource (ResourceKind::program)
{
    name = glCreateProgram();
    glAttachShader (name, vertex.getName());
    glAttachShader (name, fragment.getName());
    glLinkProgram (name);
    // The linked program keeps its own executable, so it no longer needs the shaders; while
    // attached, a deleted shader would linger until the program let go of it.
    glDetachShader (name, vertex.getName());
    glDetachShader (name, fragment.getName());
}

Program::~Program()
{
    glDeleteProgram (name);
}

void Program::use() const noexcept
{
    glUseProgram (name);
}

void Program::unuse() const noexcept
{
    glUseProgram (0);
}

int Program::location (const char* uniform) const noexcept
{
    // Asked of OpenGL on every call, not cached; -1 means there is no such uniform.
    return glGetUniformLocation (name, uniform);
}

bool Program::set (const char* uniform, bool value) const noexcept
{
    // GLSL booleans are set through the integer call. The conditional yields an int, so this picks
    // the int overload and does not call itself.
    return set (uniform, value ? 1 : 0);
}

bool Program::set (const char* uniform, int value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniform1i (at, value);
    return true;
}

bool Program::set (const char* uniform, float value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniform1f (at, value);
    return true;
}

bool Program::set (const char* uniform, const glm::vec2& value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniform2fv (at, 1, glm::value_ptr (value));
    return true;
}

bool Program::set (const char* uniform, const glm::vec3& value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniform3fv (at, 1, glm::value_ptr (value));
    return true;
}

bool Program::set (const char* uniform, const glm::vec4& value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniform4fv (at, 1, glm::value_ptr (value));
    return true;
}

bool Program::set (const char* uniform, const glm::mat3& value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    // GL_FALSE means no transposing: glm stores matrices column by column, as OpenGL expects.
    glUniformMatrix3fv (at, 1, GL_FALSE, glm::value_ptr (value));
    return true;
}

bool Program::set (const char* uniform, const glm::mat4& value) const noexcept
{
    const auto at = location (uniform);
    if (at < 0)
        return false;
    glUniformMatrix4fv (at, 1, GL_FALSE, glm::value_ptr (value));
    return true;
}

bool Program::set (const char* uniform, const std::vector<glm::vec3>& values) const noexcept
{
    const auto at = location (uniform);
    // An empty vector has no front() to point at, so it is turned away before the address is
    // taken.
    if (at < 0 || values.empty())
        return false;
    // One call fills consecutive array elements, relying on the vectors lying packed as three
    // floats each.
    glUniform3fv (at, (GLsizei)values.size(), glm::value_ptr (values.front()));
    return true;
}

bool Program::checkForLinkingErrors (std::string* log) const
{
    GLint status = GL_FALSE;
    glGetProgramiv (name, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    if (log != nullptr)
    {
        std::string text ((size_t)maximumLogLength, '\0');
        GLsizei length = 0;
        // The limit includes the terminating zero, so at most 4095 characters arrive; length
        // leaves the zero out, and the copy is cut to it.
        glGetProgramInfoLog (name, maximumLogLength, &length, text.data());
        *log = text.substr (0, (size_t)length);
    }
    return false;
}
} // namespace Plugin
