#pragma once

#include "editor/blob/RenderingResource.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Plugin
{
class Shader;

class Program : public RenderingResource
{
public:
    // Attaches the shaders, links, and detaches them again, so they may be deleted once this returns.
    Program (const Shader& vertex, const Shader& fragment);
    ~Program() override;

    void use() const noexcept;
    void unuse() const noexcept;

    // Each sets the named uniform of this program, which must be in use. False, with no effect, when the linked
    // program has no such uniform (absent, or optimised away).
    bool set (const char* uniform, bool value) const noexcept;
    bool set (const char* uniform, int value) const noexcept;
    bool set (const char* uniform, float value) const noexcept;
    bool set (const char* uniform, const glm::vec2& value) const noexcept;
    bool set (const char* uniform, const glm::vec3& value) const noexcept;
    bool set (const char* uniform, const glm::vec4& value) const noexcept;
    bool set (const char* uniform, const glm::mat3& value) const noexcept;
    bool set (const char* uniform, const glm::mat4& value) const noexcept;
    bool set (const char* uniform, const std::vector<glm::vec3>& values) const noexcept;

    // True when linked; the linker's log otherwise.
    bool checkForLinkingErrors (std::string* log = nullptr) const;

private:
    int location (const char* uniform) const noexcept;
};
} // namespace Plugin
