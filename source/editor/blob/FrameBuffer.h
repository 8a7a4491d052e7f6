#pragma once

#include "editor/blob/RenderingResource.h"

namespace Plugin
{
class RenderBuffer;
class Texture;

class FrameBuffer : public RenderingResource
{
public:
    FrameBuffer();
    ~FrameBuffer() override;

    void bind() const noexcept;
    void unbind() const noexcept;

    // Both attach to this framebuffer, which must be bound.
    void attachTexture (const Texture& texture, std::uint32_t colorAttachment) const noexcept;
    void attachRenderBuffer (const RenderBuffer& renderBuffer, AttachmentType type) const noexcept;

    // The completeness status (GL_FRAMEBUFFER_COMPLETE when usable) of this framebuffer, which must be bound.
    std::uint32_t checkForCompleteStatus() const noexcept;
};
} // namespace Plugin
