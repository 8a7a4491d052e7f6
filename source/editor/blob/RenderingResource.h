#pragma once

#include "editor/blob/RenderingTypes.h"

#include <cstdint>

namespace Plugin
{
// Base of the OpenGL wrappers: each owns one OpenGL object, created in its constructor and deleted in its
// destructor, so it must be destroyed while its context is current. Not copyable.
class RenderingResource
{
public:
    virtual ~RenderingResource() = default;

    RenderingResource (const RenderingResource&) = delete;
    RenderingResource& operator= (const RenderingResource&) = delete;

    std::uint32_t getName() const noexcept { return name; }
    ResourceKind getKind() const noexcept { return kind; }

protected:
    RenderingResource (ResourceKind resourceKind, std::uint32_t objectName = 0) noexcept
        : name (objectName), kind (resourceKind)
    {
    }

    std::uint32_t name;

private:
    ResourceKind kind;
};
} // namespace Plugin
