/*
 * Creates an OpenGL texture, sets its sampling and keeps its storage at the requested size, filled
 * with zeros. The constructor runs through the public setters, and setDimensions ends in clear, so
 * newly allocated storage does not keep undefined contents. The setters and clear bind the texture
 * to the active unit and leave nothing bound there, so callers must bind again before drawing.
 */
#include "editor/blob/Texture.h"

#include <glad/gl.h>

#include <vector>

namespace Plugin
{
namespace
{
// Zeros for clearing textures, shared by all of them and grown to the largest image cleared so far. Textures live on
// the one OpenGL render thread, so it needs no lock.
const void* zeros (size_t bytes)
{
    static std::vector<unsigned char> buffer;
    // Growing may move the buffer, so the returned pointer holds only until the next call. It is
    // never shrunk.
    if (buffer.size() < bytes)
        buffer.resize (bytes);
    return buffer.data();
}
} // namespace

Texture::Texture (const Settings& settings)
    : RenderingResource (ResourceKind::texture)
    , mipmaps (settings.mipmaps)
    , type (settings.type)
    , format (settings.format)
    , dataType (settings.dataType)
    , wrapping (settings.wrapping)
    , filtering (settings.filtering)
{
    glGenTextures (1, &name);
    setTextureWrappingType (settings.wrapping);
    setTextureFilteringType (settings.filtering);
    setDimensions (settings.width, settings.height);
}

Texture::~Texture()
{
    glDeleteTextures (1, &name);
}

void Texture::bind() const noexcept
{
    glBindTexture (getTarget(), name);
}

void Texture::unbind() const noexcept
{
    glBindTexture (getTarget(), 0);
}

void Texture::bindToTextureUnit (std::uint32_t unit) const noexcept
{
    glActiveTexture (GL_TEXTURE0 + unit);
    bind();
}

void Texture::setTextureWrappingType (TextureWrappingType wrappingType) noexcept
{
    wrapping = wrappingType;
    bind();
    if (type == TextureType::twoDimensional && wrapping == TextureWrappingType::clampToEdge)
    {
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    unbind();
}

void Texture::setTextureFilteringType (TextureFilteringType filteringType) noexcept
{
    filtering = filteringType;
    if (type != TextureType::twoDimensional
        || (filtering != TextureFilteringType::nearest && filtering != TextureFilteringType::linear))
        return;
    const bool linear = filtering == TextureFilteringType::linear;
    const GLint plain = linear ? GL_LINEAR : GL_NEAREST;
    // Only minification can choose between mipmap levels; OpenGL accepts just GL_NEAREST and
    // GL_LINEAR for magnification, which therefore takes the plain value.
    const GLint minification = !mipmaps ? plain : linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    bind();
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, plain);
    unbind();
}

void Texture::setDimensions (std::uint32_t newWidth, std::uint32_t newHeight)
{
    // Saves a reallocation when nothing changed. It also means that a new texture of 0 by 0
    // matches the initial size and gets no storage.
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    bind();
    glTexImage2D (getTarget(), 0, (GLint)getInternalFormat(), (GLsizei)width, (GLsizei)height, 0, getFormat(),
                  getDataType(), nullptr);
    unbind();
    clear();
}

void Texture::clear()
{
    const auto* data = zeros ((size_t)width * height * getStride());
    bind();
    // The zeros are counted without row padding. Under the default alignment of 4, a row of 15
    // bytes would be read as 16 and the upload would run past the buffer. The default is put back
    // afterwards for other uploads.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D (getTarget(), 0, 0, 0, (GLsizei)width, (GLsizei)height, getFormat(), getDataType(), data);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    unbind();
}
} // namespace Plugin
