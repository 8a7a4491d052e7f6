#pragma once

#include "editor/blob/RenderingObject.h"

#include <vector>

namespace Plugin
{
// A sphere of radius 0.8: longitudeFaces × latitudeFaces faces of two triangles each, drawn indexed.
class Blob : public RenderingObject
{
public:
    Blob (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    static constexpr float radius = 0.8f;

    // The mesh as separate triangles, six vertices for each face, row by row from the +z pole, with per-triangle
    // tangents (zero where a triangle is degenerate).
    static std::vector<Vertex> makeVertices (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    struct Mesh
    {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    // The same triangles, indexed: each keeps its vertices and winding, and they are listed face by face down each
    // column of faces, where the triangles meeting at a corner share its vertex. Their tangents there differ only by
    // rounding (about 1e-5; a neighbouring column's differ more, but it never shares). A vertex is used in a few
    // neighbouring faces of the list, so a vertex pipeline that shades each vertex once per stretch of indices (Mesa's
    // software one, about a thousand) shades it about once instead of six times.
    static Mesh makeMesh (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    // The largest difference between two tangents of a corner for its triangles to share one vertex.
    static constexpr float sharedTangentTolerance = 1.0e-4f;

private:
    explicit Blob (const Mesh& mesh);
};
} // namespace Plugin
