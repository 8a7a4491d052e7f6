#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>

namespace Plugin
{
// One vertex of every mesh: eleven packed floats, read by the shaders at locations 0 to 3.
struct Vertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 tangent;
};

static_assert (sizeof (Vertex) == 44, "the vertex layout is declared to OpenGL with a stride of 44 bytes");
static_assert (offsetof (Vertex, normal) == 12 && offsetof (Vertex, uv) == 24 && offsetof (Vertex, tangent) == 32,
               "attribute offsets");
} // namespace Plugin
