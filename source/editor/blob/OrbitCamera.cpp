/*
 * Computes both matrices afresh from the camera's fields on each call.
 */
#include "editor/blob/OrbitCamera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Plugin
{
glm::mat4 OrbitCamera::getView() const noexcept
{
    return glm::lookAtRH (position, target, up);
}

glm::mat4 OrbitCamera::getProjection (float width, float height) const noexcept
{
    // The angle is vertical; the aspect ratio sets the horizontal one.
    return glm::perspectiveRH_NO (glm::radians (fov), width / height, near, far);
}
} // namespace Plugin
