/*
 * Records the vertex layout once in an OpenGL vertex array, so that drawing needs only bind. The
 * constructor ties the array to its vertex buffer, and setIndices adds the index buffer later.
 */
#include "editor/blob/VertexArray.h"

#include "editor/blob/Vertex.h"

#include <glad/gl.h>

namespace Plugin
{
namespace
{
const void* offset (size_t bytes)
{
    return reinterpret_cast<const void*> (bytes);
}
} // namespace

VertexArray::VertexArray() : RenderingResource (ResourceKind::vertexArray)
{
    glGenVertexArrays (1, &name);
    bind();
    // Each glVertexAttribPointer call records the vertex buffer bound at that moment, so it is
    // bound first; unbinding it after the calls loses nothing.
    vertexBuffer.bind();
    constexpr GLsizei stride = sizeof (Vertex);
    glVertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, stride, offset (offsetof (Vertex, position)));
    // The normalise flag has no effect on GL_FLOAT data, so the values arrive unscaled.
    glVertexAttribPointer (1, 3, GL_FLOAT, GL_TRUE, stride, offset (offsetof (Vertex, normal)));
    glVertexAttribPointer (2, 2, GL_FLOAT, GL_TRUE, stride, offset (offsetof (Vertex, uv)));
    glVertexAttribPointer (3, 3, GL_FLOAT, GL_TRUE, stride, offset (offsetof (Vertex, tangent)));
    for (GLuint location = 0; location < 4; ++location)
        glEnableVertexAttribArray (location);
    unbind();
    vertexBuffer.unbind();
}

VertexArray::~VertexArray()
{
    glDeleteVertexArrays (1, &name);
}

void VertexArray::setIndices (gsl::span<const std::uint32_t> indices) noexcept
{
    // The index buffer's binding belongs to the bound array, and uploading unbinds it: it is bound again after.
    bind();
    indexBuffer.upload (indices.data(), (std::uint32_t)indices.size_bytes(), BufferUsageMode::staticDraw);
    indexBuffer.bind();
    unbind();
}

void VertexArray::bind() const noexcept
{
    glBindVertexArray (name);
}

void VertexArray::unbind() const noexcept
{
    glBindVertexArray (0);
}
} // namespace Plugin
