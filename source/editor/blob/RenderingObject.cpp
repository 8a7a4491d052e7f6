#include "editor/blob/RenderingObject.h"

#include "editor/blob/VertexArray.h"

#include <glad/gl.h>

namespace Plugin
{
RenderingObject::RenderingObject() = default;

RenderingObject::RenderingObject (gsl::span<const Vertex> vertices, gsl::span<const std::uint32_t> indices)
    : vertexArray (std::make_unique<VertexArray>()), vertexCount (vertices.size()), indexCount (indices.size())
{
    vertexArray->getVertexBuffer().upload (vertices.data(), (std::uint32_t)vertices.size_bytes(),
                                           BufferUsageMode::staticDraw);
    if (!indices.empty())
        vertexArray->setIndices (indices);
}

RenderingObject::~RenderingObject() = default;

void RenderingObject::draw() const noexcept
{
    if (vertexArray == nullptr)
        return;
    vertexArray->bind();
    glHint (GL_FRAGMENT_SHADER_DERIVATIVE_HINT, GL_NICEST);
    if (indexCount > 0)
        glDrawElements (getType(), (GLsizei)indexCount, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays (getType(), 0, (GLsizei)vertexCount);
    vertexArray->unbind();
}
} // namespace Plugin
