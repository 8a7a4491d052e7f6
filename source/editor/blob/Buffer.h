#pragma once

#include "editor/blob/RenderingResource.h"

#include <cstddef>

namespace Plugin
{
class Buffer : public RenderingResource
{
public:
    explicit Buffer (BufferType bufferType);
    ~Buffer() override;

    void bind() const noexcept;
    void unbind() const noexcept;
    std::uint32_t getTarget() const noexcept { return toGL (type); }

    // Writes the data at offset 0; the storage grows to fit and never shrinks.
    void upload (const void* data, std::uint32_t bytes, BufferUsageMode usage) noexcept;
    std::uint32_t getAllocatedSize() const noexcept { return allocated; }

private:
    BufferType type;
    std::uint32_t allocated = 0;
};
} // namespace Plugin
