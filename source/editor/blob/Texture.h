/*
 * Declares a texture that owns one OpenGL name and remembers the settings it was made with. The
 * enum settings are kept in the program's own types and translated to OpenGL values on each
 * request, so the getters, the allocation and the clearing agree on one format. Construction and
 * destruction both call OpenGL, so a context must be current for each.
 */
#pragma once

#include "editor/blob/RenderingResource.h"

namespace Plugin
{
class Texture : public RenderingResource
{
public:
    struct Settings
    {
        std::uint32_t width = 0, height = 0;
        TextureType type = TextureType::twoDimensional;
        TextureFormat format = TextureFormat::fourChannels;
        TextureDataType dataType = TextureDataType::unsignedByte;
        TextureWrappingType wrapping = TextureWrappingType::clampToEdge;
        TextureFilteringType filtering = TextureFilteringType::linear;
        bool mipmaps = false;
    };

    // Allocated at its size and cleared to zero.
    explicit Texture (const Settings& settings);
    ~Texture() override;

    void bind() const noexcept;
    void unbind() const noexcept;
    void bindToTextureUnit (std::uint32_t unit) const noexcept;
    std::uint32_t getTarget() const noexcept { return toGL (type); }

    void setTextureWrappingType (TextureWrappingType wrappingType) noexcept;
    void setTextureFilteringType (TextureFilteringType filteringType) noexcept;
    // Reallocates (and clears) only when the size differs.
    void setDimensions (std::uint32_t newWidth, std::uint32_t newHeight);
    // Zeros over the whole image.
    void clear();

    std::uint32_t getWidth() const noexcept { return width; }
    std::uint32_t getHeight() const noexcept { return height; }
    // Bytes per texel, not per row: clear multiplies it by width and height.
    std::uint32_t getStride() const noexcept { return texelStride (format, dataType); }
    std::uint32_t getInternalFormat() const noexcept { return internalFormat (format, dataType); }
    std::uint32_t getFormat() const noexcept { return toGL (format); }
    std::uint32_t getDataType() const noexcept { return toGL (dataType); }

private:
    // Fixed at construction; setTextureFilteringType reads it to choose the minification filter.
    bool mipmaps;
    TextureType type;
    TextureFormat format;
    TextureDataType dataType;
    // Must start at 0, so that the constructor's setDimensions sees a difference and allocates.
    std::uint32_t width = 0, height = 0;
    TextureWrappingType wrapping;
    TextureFilteringType filtering;
};
} // namespace Plugin
