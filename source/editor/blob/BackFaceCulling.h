#pragma once

#include "engine/BlobParameters.h"

namespace Plugin
{
// Whether the blob pass may skip the triangles that face away from the camera without changing a pixel. The sphere's
// triangles wind counter-clockwise seen from outside. When the Jacobian determinant of each of the vertex shader's
// three displacement steps stays positive, wherever its sines fall, the displaced sphere turns inside out nowhere: no
// region lies inside it a negative number of times, so a ray from a camera outside first meets a face turned towards
// it, and the back faces are hidden. The bound is taken with a margin for the mesh's straight edges; records beyond it
// draw every triangle.
struct BackFaceCulling
{
    static constexpr float largestStepBound = 0.9f;

    // The largest of the three steps' |amplitude * frequency| * (|1 - direction| + |direction|) (not a number when the
    // record holds one). Up to largestStepBound, each step's Jacobian determinant stays at 0.1 or more.
    static float stepBound (const BlobParameters& record) noexcept;
    // How far the displacement can move a point.
    static float largestOffset (const BlobParameters& record) noexcept;

    static bool isExact (const BlobParameters& record, float sphereRadius, float cameraDistance) noexcept;
};
} // namespace Plugin
