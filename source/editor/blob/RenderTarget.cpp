/*
 * Joins a colour texture and a depth-stencil buffer of equal size on one framebuffer.
 */
#include "editor/blob/RenderTarget.h"

namespace Plugin
{
namespace
{
Texture::Settings colorSettings (std::uint32_t width, std::uint32_t height)
{
    Texture::Settings settings;
    settings.width = width;
    settings.height = height;
    return settings;
}
} // namespace

RenderTarget::RenderTarget (std::uint32_t width, std::uint32_t height)
    : RenderingResource (ResourceKind::renderTarget), depthStencil (width, height), color (colorSettings (width, height))
{
    frameBuffer.bind();
    frameBuffer.attachTexture (color, 0);
    frameBuffer.attachRenderBuffer (depthStencil, AttachmentType::depthAndStencil);
    // Construction finishes whatever the result, so a caller learns of an incomplete framebuffer
    // only through getStatus().
    status = frameBuffer.checkForCompleteStatus();
    frameBuffer.unbind();
}
} // namespace Plugin
