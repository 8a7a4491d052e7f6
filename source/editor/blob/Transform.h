#pragma once

#include <glm/glm.hpp>

namespace Plugin
{
// Where a mesh stands: rotation angles in radians about x, then y, then z.
class Transform
{
public:
    glm::mat4 getModelMatrix() const noexcept;

    glm::vec3& getPosition() noexcept { return position; }
    glm::vec3& getRotation() noexcept { return rotation; }
    glm::vec3& getScale() noexcept { return scale; }

private:
    glm::vec3 position { 0.0f };
    glm::vec3 rotation { 0.0f };
    glm::vec3 scale { 1.0f };
};
} // namespace Plugin
