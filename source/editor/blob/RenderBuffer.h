/*
 * Declares a renderbuffer sized at construction; its getters return the size asked for, without
 * querying OpenGL.
 */
#pragma once

#include "editor/blob/RenderingResource.h"

namespace Plugin
{
// A 24-bit depth, 8-bit stencil renderbuffer.
class RenderBuffer : public RenderingResource
{
public:
    RenderBuffer (std::uint32_t width, std::uint32_t height);
    ~RenderBuffer() override;

    void bind() const noexcept;
    void unbind() const noexcept;
    std::uint32_t getWidth() const noexcept { return width; }
    std::uint32_t getHeight() const noexcept { return height; }

private:
    std::uint32_t width, height;
};
} // namespace Plugin
