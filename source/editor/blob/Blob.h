#pragma once

#include "editor/blob/RenderingObject.h"

#include <vector>

namespace Plugin
{
// A sphere of radius 0.8: longitudeFaces × latitudeFaces faces of two triangles each, drawn indexed.
class Blob : private RenderingObject
{
public:
    Blob (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    // The order of the triangles. Where the displaced sphere folds over itself, its layers meet at depths the depth
    // buffer cannot tell apart, and the first drawn wins: such a sphere is drawn in the order it always was, row by
    // row. Where it cannot fold and its back faces are culled, a pixel's fragments lie far apart in depth and any
    // order draws the same pixels: column by column, whose vertices are shaded about once each.
    enum class Order
    {
        columns,
        rows
    };

    void draw (Order order) const noexcept;
    using RenderingObject::getTransform;

    static constexpr float radius = 0.8f;

    // The mesh as separate triangles, six vertices for each face, row by row from the +z pole, with per-triangle
    // tangents (zero where a triangle is degenerate).
    static std::vector<Vertex> makeVertices (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    struct Mesh
    {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices, rowIndices;
    };

    // The same triangles, indexed: each keeps its vertices and winding. In `indices` they are listed face by face down
    // each column of faces, where the triangles meeting at a corner share its vertex; their tangents there differ only
    // by rounding (about 1e-5; a neighbouring column's differ more, but it never shares). A vertex is used in a few
    // neighbouring faces of that list, so a vertex pipeline that shades each vertex once per stretch of indices
    // (Mesa's software one, about a thousand) shades it about once instead of six times. `rowIndices` lists them in the
    // order of makeVertices.
    static Mesh makeMesh (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    // The largest difference between two tangents of a corner for its triangles to share one vertex.
    static constexpr float sharedTangentTolerance = 1.0e-4f;

private:
    explicit Blob (const Mesh& mesh);

    std::uint64_t triangleIndices;
};
} // namespace Plugin
