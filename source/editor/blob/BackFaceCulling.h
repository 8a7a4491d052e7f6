#pragma once

#include "engine/BlobParameters.h"

namespace Plugin
{
// Whether the blob pass may skip the triangles that face away from the camera without changing a pixel. The sphere's
// triangles wind counter-clockwise seen from outside. When each of the vertex shader's three displacement steps moves
// two points apart by less than their distance (its Lipschitz bound below 1), the displaced sphere stays a closed
// surface that neither folds nor turns inside out, so from a camera outside it only triangles facing the camera can
// be seen. The bound is taken with a margin for the mesh's straight edges; records beyond it draw every triangle.
struct BackFaceCulling
{
    static constexpr float largestStepBound = 0.9f;

    // The largest Lipschitz bound of the three steps (not a number when the record holds one).
    static float stepBound (const BlobParameters& record) noexcept;
    // How far the displacement can move a point.
    static float largestOffset (const BlobParameters& record) noexcept;

    static bool isExact (const BlobParameters& record, float sphereRadius, float cameraDistance) noexcept;
};
} // namespace Plugin
