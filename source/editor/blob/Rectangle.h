#pragma once

#include "editor/blob/RenderingObject.h"

#include <array>

namespace Plugin
{
// Two triangles covering clip space from (-1, -1) to (1, 1), with texture coordinates from 0 to 1.
class Rectangle : public RenderingObject
{
public:
    Rectangle();

    static std::array<Vertex, 6> makeVertices() noexcept;
};
} // namespace Plugin
