/*
 * Supplies six unindexed vertices, two counter-clockwise triangles that share the diagonal from
 * bottom left to top right.
 */
#include "editor/blob/Rectangle.h"

namespace Plugin
{
Rectangle::Rectangle() : RenderingObject (makeVertices())
{
}

std::array<Vertex, 6> Rectangle::makeVertices() noexcept
{
    const glm::vec2 corners[] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f },
                                  { -1.0f, -1.0f }, { 1.0f, 1.0f },  { -1.0f, 1.0f } };
    std::array<Vertex, 6> vertices {};
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        vertices[i].position = glm::vec3 (corners[i], 0.0f);
        // Maps -1..1 to 0..1, so corner (1, -1) gets (1, 0).
        vertices[i].uv = (corners[i] + 1.0f) * 0.5f;
    }
    return vertices;
}
} // namespace Plugin
