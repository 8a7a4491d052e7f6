#pragma once

#include "editor/blob/RenderingTypes.h"
#include "editor/blob/Transform.h"
#include "editor/blob/Vertex.h"

#include <gsl/span>

#include <memory>

namespace Plugin
{
class VertexArray;

// A mesh in its own vertex array, drawn with one primitive type, in the order of its vertices or of its indices.
class RenderingObject
{
public:
    // Without vertices there is no vertex array, and drawing does nothing.
    RenderingObject();
    // Uploads the vertices, and the indices when there are any, once, as static data.
    explicit RenderingObject (gsl::span<const Vertex> vertices, gsl::span<const std::uint32_t> indices = {});
    virtual ~RenderingObject();

    void draw() const noexcept;
    // Of an indexed object: `count` of its indices from `first` on.
    void drawIndices (std::uint64_t first, std::uint64_t count) const noexcept;

    std::uint32_t getType() const noexcept { return toGL (primitive); }
    void setPrimitiveType (RenderingPrimitiveType type) noexcept { primitive = type; }
    std::uint64_t getVertexCount() const noexcept { return vertexCount; }
    void setVertexCount (std::uint64_t count) noexcept { vertexCount = count; }
    Transform& getTransform() noexcept { return transform; }

private:
    std::unique_ptr<VertexArray> vertexArray;
    std::uint64_t vertexCount = 0;
    std::uint64_t indexCount = 0;
    RenderingPrimitiveType primitive = RenderingPrimitiveType::triangles;
    Transform transform;
};
} // namespace Plugin
