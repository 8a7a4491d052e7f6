/*
 * Holds the placement and lens values from which the view and projection matrices are computed.
 * Only the position has a writable accessor, the reference returned by getPosition.
 */
#pragma once

#include <glm/glm.hpp>

namespace Plugin
{
// A perspective camera looking from its position at its target.
class OrbitCamera
{
public:
    OrbitCamera (float fieldOfViewDegrees, float nearPlane, float farPlane) noexcept
        : fov (fieldOfViewDegrees), near (nearPlane), far (farPlane)
    {
    }
    virtual ~OrbitCamera() = default;

    glm::mat4 getView() const noexcept;
    // Right-handed, depth from -1 to 1.
    glm::mat4 getProjection (float width, float height) const noexcept;

    glm::vec3& getPosition() noexcept { return position; }
    const glm::vec3& getTarget() const noexcept { return target; }
    float getFov() const noexcept { return fov; }
    float getNear() const noexcept { return near; }
    float getFar() const noexcept { return far; }
    const glm::vec3& getUp() const noexcept { return up; }

private:
    // Starts at the target, which gives no direction to look in, so it must be moved before
    // getView yields a usable matrix.
    glm::vec3 position { 0.0f };
    glm::vec3 target { 0.0f };
    float fov, near, far;
    glm::vec3 up { 0.0f, 1.0f, 0.0f };
};
} // namespace Plugin
