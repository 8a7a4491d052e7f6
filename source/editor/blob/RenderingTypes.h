#pragma once

#include <cstdint>

// The blob's OpenGL wrappers name their settings with these values and translate them to OpenGL constants
// themselves. A value outside an enumeration's list maps to 0, which OpenGL rejects.
namespace Plugin
{
enum class ShaderType : std::int32_t
{
    vertex = 0,
    geometry = 1,
    fragment = 2
};

enum class BufferType : std::int32_t
{
    vertexData = 0,
    indices = 1
};

enum class BufferUsageMode : std::int32_t
{
    staticDraw = 0
};

enum class TextureType : std::int32_t
{
    twoDimensional = 0
};

enum class TextureFormat : std::int32_t
{
    oneChannel = 0,
    twoChannels = 1,
    threeChannels = 2,
    fourChannels = 3
};

enum class TextureDataType : std::int32_t
{
    float32 = 1,
    unsignedByte = 2
};

enum class TextureWrappingType : std::int32_t
{
    clampToEdge = 0
};

enum class TextureFilteringType : std::int32_t
{
    nearest = 0,
    linear = 1
};

enum class AttachmentType : std::int32_t
{
    depth = 0,
    stencil = 1,
    depthAndStencil = 2
};

enum class RenderingPrimitiveType : std::int32_t
{
    triangles = 0,
    triangleStrip = 1,
    lineStrip = 2,
    linesWithAdjacency = 3,
    lines = 4,
    points = 5
};

// What a resource wraps; a render target combines three resources and has no OpenGL name of its own.
enum class ResourceKind : std::int32_t
{
    texture = 0,
    shader = 1,
    program = 2,
    buffer = 3,
    vertexArray = 4,
    renderBuffer = 5,
    frameBuffer = 6,
    renderTarget = 7
};

std::uint32_t toGL (ShaderType) noexcept;
std::uint32_t toGL (BufferType) noexcept;
std::uint32_t toGL (BufferUsageMode) noexcept;
std::uint32_t toGL (TextureType) noexcept;
std::uint32_t toGL (TextureFormat) noexcept;
std::uint32_t toGL (TextureDataType) noexcept;
std::uint32_t toGL (AttachmentType) noexcept;
std::uint32_t toGL (RenderingPrimitiveType) noexcept;

// The sized internal format of a texture with these channels and data type (RGBA8, R32F, ...), or 0.
std::uint32_t internalFormat (TextureFormat, TextureDataType) noexcept;

// Bytes per texel: the channel count times 4 for floats or 1 for bytes (0 for an unknown combination).
std::uint32_t texelStride (TextureFormat, TextureDataType) noexcept;
} // namespace Plugin
