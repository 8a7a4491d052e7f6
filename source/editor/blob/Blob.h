#pragma once

#include "editor/blob/RenderingObject.h"

#include <vector>

namespace Plugin
{
// A sphere of radius 0.8 as separate triangles: six vertices for each of longitudeFaces × latitudeFaces faces.
class Blob : public RenderingObject
{
public:
    Blob (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);

    static constexpr float radius = 0.8f;

    // The mesh, row by row from the +z pole, with per-triangle tangents (zero where a triangle is degenerate).
    static std::vector<Vertex> makeVertices (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces);
};
} // namespace Plugin
