#pragma once

#include "editor/blob/Buffer.h"

namespace Plugin
{
// A vertex array with its own vertex buffer, laid out for Plugin::Vertex at locations 0 to 3.
class VertexArray : public RenderingResource
{
public:
    VertexArray();
    ~VertexArray() override;

    void bind() const noexcept;
    void unbind() const noexcept;
    Buffer& getVertexBuffer() noexcept { return vertexBuffer; }

private:
    Buffer vertexBuffer { BufferType::vertexData };
};
} // namespace Plugin
