/*
 * Uploads a mesh once and draws it from its vertex array. An index count above zero sends draw()
 * through drawIndices(); otherwise the vertices are drawn in order.
 */
#include "editor/blob/RenderingObject.h"

#include "editor/blob/VertexArray.h"

#include <glad/gl.h>

namespace Plugin
{
RenderingObject::RenderingObject() = default;

RenderingObject::RenderingObject (gsl::span<const Vertex> vertices, gsl::span<const std::uint32_t> indices)
    : vertexArray (std::make_unique<VertexArray>())
    , vertexCount (vertices.size())
    , indexCount (indices.size())
{
    vertexArray->getVertexBuffer().upload (vertices.data(), (std::uint32_t)vertices.size_bytes(),
                                           BufferUsageMode::staticDraw);
    if (!indices.empty())
        vertexArray->setIndices (indices);
}

// Defined here because destroying the unique_ptr needs the complete VertexArray type.
RenderingObject::~RenderingObject() = default;

void RenderingObject::draw() const noexcept
{
    if (indexCount > 0)
    {
        drawIndices (0, indexCount);
        return;
    }
    if (vertexArray == nullptr)
        return;
    vertexArray->bind();
    glHint (GL_FRAGMENT_SHADER_DERIVATIVE_HINT, GL_NICEST);
    glDrawArrays (getType(), 0, (GLsizei)vertexCount);
    vertexArray->unbind();
}

void RenderingObject::drawIndices (std::uint64_t first, std::uint64_t count) const noexcept
{
    // A range past the end is skipped whole, not shortened: with 9 indices, 6 from 3 on are drawn,
    // 7 are not.
    if (vertexArray == nullptr || first + count > indexCount)
        return;
    vertexArray->bind();
    glHint (GL_FRAGMENT_SHADER_DERIVATIVE_HINT, GL_NICEST);
    // With an index buffer bound, the pointer is a byte offset: first = 6 gives 24.
    glDrawElements (getType(), (GLsizei)count, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*> (first * sizeof (std::uint32_t)));
    vertexArray->unbind();
}
} // namespace Plugin
