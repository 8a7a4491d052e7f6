#include "editor/blob/RenderingObject.h"

#include "editor/blob/VertexArray.h"

#include <glad/gl.h>

namespace Plugin
{
RenderingObject::RenderingObject() = default;

RenderingObject::RenderingObject (gsl::span<const Vertex> vertices)
    : vertexArray (std::make_unique<VertexArray>()), vertexCount (vertices.size())
{
    vertexArray->getVertexBuffer().upload (vertices.data(), (std::uint32_t)vertices.size_bytes(),
                                           BufferUsageMode::staticDraw);
}

RenderingObject::~RenderingObject() = default;

void RenderingObject::draw() const noexcept
{
    if (vertexArray == nullptr)
        return;
    vertexArray->bind();
    glHint (GL_FRAGMENT_SHADER_DERIVATIVE_HINT, GL_NICEST);
    glDrawArrays (getType(), 0, (GLsizei)vertexCount);
    vertexArray->unbind();
}
} // namespace Plugin
