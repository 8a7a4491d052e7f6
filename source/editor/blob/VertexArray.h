#pragma once

#include "editor/blob/Buffer.h"

#include <gsl/span>

namespace Plugin
{
// A vertex array with its own vertex buffer, laid out for Plugin::Vertex at locations 0 to 3, and its own index
// buffer.
class VertexArray : public RenderingResource
{
public:
    VertexArray();
    ~VertexArray() override;

    void bind() const noexcept;
    void unbind() const noexcept;
    Buffer& getVertexBuffer() noexcept { return vertexBuffer; }
    // Uploads the indices as static data; they stay bound to this array.
    void setIndices (gsl::span<const std::uint32_t> indices) noexcept;

private:
    Buffer vertexBuffer { BufferType::vertexData };
    Buffer indexBuffer { BufferType::indices };
};
} // namespace Plugin
