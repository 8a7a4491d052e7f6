/*
 * Builds the model matrix by multiplying on the right, so a vertex meets the steps in reverse:
 * scale, rotations about z, y and x, then translation.
 */
#include "editor/blob/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Plugin
{
glm::mat4 Transform::getModelMatrix() const noexcept
{
    glm::mat4 model = glm::translate (glm::mat4 (1.0f), position);
    model = glm::rotate (model, rotation.x, glm::vec3 (1.0f, 0.0f, 0.0f));
    model = glm::rotate (model, rotation.y, glm::vec3 (0.0f, 1.0f, 0.0f));
    model = glm::rotate (model, rotation.z, glm::vec3 (0.0f, 0.0f, 1.0f));
    return glm::scale (model, scale);
}
} // namespace Plugin
