#pragma once

#include "editor/blob/FrameBuffer.h"
#include "editor/blob/RenderBuffer.h"
#include "editor/blob/Texture.h"

namespace Plugin
{
// An off-screen frame: an RGBA8 colour texture (linear, clamped) and a depth-stencil buffer on one framebuffer.
class RenderTarget : public RenderingResource
{
public:
    RenderTarget (std::uint32_t width, std::uint32_t height);

    void bind() const noexcept { frameBuffer.bind(); }
    void unbind() const noexcept { frameBuffer.unbind(); }
    std::uint32_t getFrameBufferName() const noexcept { return frameBuffer.getName(); }
    const Texture& getColor() const noexcept { return color; }
    std::uint32_t getWidth() const noexcept { return color.getWidth(); }
    std::uint32_t getHeight() const noexcept { return color.getHeight(); }
    std::uint32_t getStatus() const noexcept { return status; }

private:
    // Declared so that the texture goes first, then the renderbuffer, then the framebuffer.
    FrameBuffer frameBuffer;
    RenderBuffer depthStencil;
    Texture color;
    std::uint32_t status = 0;
};
} // namespace Plugin
