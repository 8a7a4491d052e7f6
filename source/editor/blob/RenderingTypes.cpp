/*
 * Translates the wrappers' enumerations into OpenGL constants and works out texture storage
 * formats and texel sizes. The functions are pure lookups that need no context. The switches have
 * no default case; a value that matches no case, such as one cast from an arbitrary integer, falls
 * through to the final return.
 */
#include "editor/blob/RenderingTypes.h"

#include <glad/gl.h>

namespace Plugin
{
std::uint32_t toGL (ShaderType type) noexcept
{
    switch (type)
    {
        case ShaderType::vertex: return GL_VERTEX_SHADER;
        case ShaderType::geometry: return GL_GEOMETRY_SHADER;
        case ShaderType::fragment: return GL_FRAGMENT_SHADER;
    }
    return 0;
}

std::uint32_t toGL (BufferType type) noexcept
{
    switch (type)
    {
        case BufferType::vertexData: return GL_ARRAY_BUFFER;
        case BufferType::indices: return GL_ELEMENT_ARRAY_BUFFER;
    }
    return 0;
}

std::uint32_t toGL (BufferUsageMode mode) noexcept
{
    return mode == BufferUsageMode::staticDraw ? GL_STATIC_DRAW : 0;
}

std::uint32_t toGL (TextureType type) noexcept
{
    return type == TextureType::twoDimensional ? GL_TEXTURE_2D : 0;
}

// The channel layout of pixel data handed to OpenGL; how the texture stores it is chosen by
// internalFormat().
std::uint32_t toGL (TextureFormat format) noexcept
{
    switch (format)
    {
        case TextureFormat::oneChannel: return GL_RED;
        case TextureFormat::twoChannels: return GL_RG;
        case TextureFormat::threeChannels: return GL_RGB;
        case TextureFormat::fourChannels: return GL_RGBA;
    }
    return 0;
}

std::uint32_t toGL (TextureDataType type) noexcept
{
    switch (type)
    {
        case TextureDataType::float32: return GL_FLOAT;
        case TextureDataType::unsignedByte: return GL_UNSIGNED_BYTE;
    }
    return 0;
}

std::uint32_t toGL (AttachmentType type) noexcept
{
    switch (type)
    {
        case AttachmentType::depth: return GL_DEPTH_ATTACHMENT;
        case AttachmentType::stencil: return GL_STENCIL_ATTACHMENT;
        case AttachmentType::depthAndStencil: return GL_DEPTH_STENCIL_ATTACHMENT;
    }
    return 0;
}

std::uint32_t toGL (RenderingPrimitiveType type) noexcept
{
    // The type decides how vertices are grouped: six make 2 triangles, 4 in a triangle strip, 5
    // segments in a line strip, 3 separate lines or 6 points. Lines with adjacency take four
    // vertices each, the outer two being neighbours for a geometry shader.
    switch (type)
    {
        case RenderingPrimitiveType::triangles: return GL_TRIANGLES;
        case RenderingPrimitiveType::triangleStrip: return GL_TRIANGLE_STRIP;
        case RenderingPrimitiveType::lineStrip: return GL_LINE_STRIP;
        case RenderingPrimitiveType::linesWithAdjacency: return GL_LINES_ADJACENCY;
        case RenderingPrimitiveType::lines: return GL_LINES;
        case RenderingPrimitiveType::points: return GL_POINTS;
    }
    return 0;
}

std::uint32_t internalFormat (TextureFormat format, TextureDataType type) noexcept
{
    const bool isFloat = type == TextureDataType::float32;
    // Other data types leave here, so below, not float can only mean unsigned byte.
    if (!isFloat && type != TextureDataType::unsignedByte)
        return 0;
    switch (format)
    {
        // The byte formats are normalised, so a stored 255 is sampled as 1.0; the float formats
        // keep values outside 0..1.
        case TextureFormat::oneChannel: return isFloat ? GL_R32F : GL_R8;
        case TextureFormat::twoChannels: return isFloat ? GL_RG32F : GL_RG8;
        case TextureFormat::threeChannels: return isFloat ? GL_RGB32F : GL_RGB8;
        case TextureFormat::fourChannels: return isFloat ? GL_RGBA32F : GL_RGBA8;
    }
    return 0;
}

std::uint32_t texelStride (TextureFormat format, TextureDataType type) noexcept
{
    // Bytes per channel. An unknown data type gives 0, which carries through the products below:
    // four float channels give 4 * 4 = 16, three byte channels 3, and an unknown type 0 for any
    // format.
    const std::uint32_t bytes = type == TextureDataType::float32 ? 4u : type == TextureDataType::unsignedByte ? 1u : 0u;
    switch (format)
    {
        case TextureFormat::oneChannel: return bytes;
        case TextureFormat::twoChannels: return 2 * bytes;
        case TextureFormat::threeChannels: return 3 * bytes;
        case TextureFormat::fourChannels: return 4 * bytes;
    }
    return 0;
}
} // namespace Plugin
