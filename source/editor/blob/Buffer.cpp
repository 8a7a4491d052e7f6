/*
 * Owns one OpenGL buffer object and fills it through the target its type selects, leaving that
 * target unbound afterwards.
 */
#include "editor/blob/Buffer.h"

#include <glad/gl.h>

namespace Plugin
{
Buffer::Buffer (BufferType bufferType) : RenderingResource (ResourceKind::buffer), type (bufferType)
{
    glGenBuffers (1, &name);
}

Buffer::~Buffer()
{
    glDeleteBuffers (1, &name);
}

void Buffer::bind() const noexcept
{
    glBindBuffer (getTarget(), name);
}

void Buffer::unbind() const noexcept
{
    glBindBuffer (getTarget(), 0);
}

void Buffer::upload (const void* data, std::uint32_t bytes, BufferUsageMode usage) noexcept
{
    bind();
    // New storage is made only when the old is too small: after 100 bytes, an upload of 60
    // overwrites the first 60 and keeps the rest.
    if (allocated < bytes)
    {
        glBufferData (getTarget(), (GLsizeiptr)bytes, nullptr, toGL (usage));
        allocated = bytes;
    }
    glBufferSubData (getTarget(), 0, (GLsizeiptr)bytes, data);
    unbind();
}
} // namespace Plugin
