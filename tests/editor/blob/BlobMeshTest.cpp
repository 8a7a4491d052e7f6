// The blob's geometry, enumerations, transforms and blur schedule: plain arithmetic, no OpenGL context.
#include "editor/blob/Blob.h"
#include "editor/blob/BlurPass.h"
#include "editor/blob/Rectangle.h"
#include "editor/blob/RenderingTypes.h"
#include "editor/blob/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// One NaN or infinite component is enough to reject the vector; normalizing an edge of zero length
// would produce such a component.
bool isFinite (const glm::vec3& v)
{
    return std::isfinite (v.x) && std::isfinite (v.y) && std::isfinite (v.z);
}

// The expected corner of the grid, worked out apart from the mesh code: k turns about the z axis
// and j runs down from the pole at +z (j = 0) to the pole at -z (j = latitude). For example
// gridPoint (1, 1, 4, 3) has phi = 90 and theta = 60 degrees, which gives about (0, 0.693, 0.4).
glm::vec3 gridPoint (int k, int j, int longitude, int latitude)
{
    // M_PI and 2.0 make both products double before the division, so no step is an integer
    // division.
    const double phi = k * 2.0 * M_PI / longitude, theta = j * M_PI / latitude;
    return 0.8f * glm::vec3 (std::sin (theta) * std::cos (phi), std::sin (theta) * std::sin (phi), std::cos (theta));
}
} // namespace

TEST (BlobMesh, VertexCountsFollowTheFaces)
{
    const std::pair<std::uint32_t, std::uint32_t> faces[] = { { 1, 1 }, { 3, 2 }, { 300, 300 } };
    // Six separate vertices for each face, two triangles of three: 3 by 2 faces give 36 vertices,
    // 300 by 300 give 540,000.
    for (const auto& [longitude, latitude] : faces)
        EXPECT_EQ (Plugin::Blob::makeVertices (longitude, latitude).size(), 6u * longitude * latitude);
}

TEST (BlobMesh, SphereOfRadiusPointEightWithUnitNormalsAndTangentsOnTheSurface)
{
    const auto vertices = Plugin::Blob::makeVertices (300, 300);
    int zeroTangents = 0;
    for (const auto& v : vertices)
    {
        // The checks in this loop are ASSERTs, so the first bad vertex ends the test instead of
        // printing up to half a million failures.
        ASSERT_TRUE (isFinite (v.position) && isFinite (v.normal) && isFinite (v.tangent));
        ASSERT_NEAR (glm::length (v.position), 0.8f, 1.0e-6f);
        // On a sphere about the origin the outward normal is the position divided by the radius,
        // so this one distance checks both its direction and its unit length.
        ASSERT_NEAR (glm::distance (v.normal, v.position / 0.8f), 0.0f, 1.0e-6f);
        ASSERT_TRUE (v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
        // A zero tangent is perpendicular to everything and would pass the dot product check
        // without proving anything, so such vertices are counted and bounded after the loop.
        if (v.tangent == glm::vec3 (0.0f))
            ++zeroTangents;
        else
            ASSERT_NEAR (std::abs (glm::dot (v.tangent, v.normal)), 0.0f, 1.0e-4f);
    }
    // Only the triangles touching a pole are degenerate: one of the two in each face of the first and last rows.
    EXPECT_GT (zeroTangents, 0);
    // Two rows of 300 faces with three vertices each: at most 1,800. This is a bound and not an
    // equality, since the sine of a rounded pi is not exactly zero and corners at that pole may
    // differ minutely.
    EXPECT_LE (zeroTangents, 2 * 3 * 300);
}

TEST (BlobMesh, FacesAreTwoTrianglesInAFixedOrder)
{
    // The two counts differ, so an implementation that swapped longitude and latitude would not
    // pass.
    const auto vertices = Plugin::Blob::makeVertices (4, 3);
    // Face (k, j) = (1, 1): the fifth face of the list.
    const int k = 1, j = 1;
    // Both triangles share the diagonal from (k, j + 1) to (k + 1, j) and run counter-clockwise
    // seen from outside the sphere. Changing the order of one of them would turn that triangle's
    // front inwards.
    const glm::vec3 expected[] = { gridPoint (k, j + 1, 4, 3), gridPoint (k + 1, j, 4, 3), gridPoint (k, j, 4, 3),
                                   gridPoint (k + 1, j, 4, 3), gridPoint (k, j + 1, 4, 3),
                                   gridPoint (k + 1, j + 1, 4, 3) };
    // Faces are listed row by row with k running fastest: 1 * 4 + 1 = 5 faces come before this
    // one, so its vertices start at 30.
    const size_t first = 6 * (size_t)(j * 4 + k);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR (glm::distance (vertices[first + i].position, expected[i]), 0.0f, 1.0e-6f) << i;
    // The first corner is (k, j + 1) = (1, 2), so its texture coordinates are 1/4 and 2/3.
    EXPECT_NEAR (vertices[first].uv.x, 0.25f, 1.0e-6f);
    EXPECT_NEAR (vertices[first].uv.y, 2.0f / 3.0f, 1.0e-6f);
}

// The indexed mesh draws the same triangles: each corner's vertex as the triangle list has it (its tangent up to
// rounding), listed column by column, and row by row in the list's own order; a vertex is shared about three times,
// and in the column order only by nearby indices, which is what lets a vertex pipeline with a small cache shade it
// once.
TEST (BlobMesh, IndexedMeshHoldsTheSameTrianglesColumnByColumnAndRowByRow)
{
    const std::uint32_t longitude = 300, latitude = 300;
    const auto triangles = Plugin::Blob::makeVertices (longitude, latitude);
    const auto mesh = Plugin::Blob::makeMesh (longitude, latitude);
    ASSERT_EQ (mesh.indices.size(), triangles.size());
    // About two vertices for each face, where the triangle list has six.
    EXPECT_LT (mesh.vertices.size(), (size_t)longitude * latitude * 21 / 10);

    // The start values lie at the opposite ends of the range, so the first use of a vertex
    // replaces both through min and max.
    std::vector<size_t> firstUse (mesh.vertices.size(), mesh.indices.size()), lastUse (mesh.vertices.size(), 0);
    size_t n = 0;
    // The column is the outer loop, so n walks the index list in the order in which it must be
    // stored.
    for (std::uint32_t k = 0; k < longitude; ++k)
        for (std::uint32_t j = 0; j < latitude; ++j)
            for (size_t corner = 0; corner < 6; ++corner, ++n)
            {
                const auto index = mesh.indices[n];
                // The range is checked before the index is used for any lookup, because ASSERT
                // leaves the test at once.
                ASSERT_LT (index, mesh.vertices.size());
                const auto& actual = mesh.vertices[index];
                // The triangle list is row by row, so the face's place is computed again: face k =
                // 0, j = 1 starts at n = 6 in the index list but at vertex 1,800 in the triangle
                // list.
                const auto& expected = triangles[6 * ((size_t)j * longitude + k) + corner];
                ASSERT_EQ (actual.position, expected.position) << k << ", " << j << ", " << corner;
                ASSERT_EQ (actual.normal, expected.normal);
                ASSERT_EQ (actual.uv, expected.uv);
                // Triangles that share a vertex also share its one tangent, so this value may
                // differ from each triangle's own by the tolerance, while position, normal and
                // texture coordinates must match exactly.
                ASSERT_LE (glm::distance (actual.tangent, expected.tangent), Plugin::Blob::sharedTangentTolerance);
                firstUse[index] = std::min (firstUse[index], n);
                lastUse[index] = std::max (lastUse[index], n);
            }
    size_t widest = 0;
    // A vertex that no index uses still has its start values, and 0 - 540,000 wraps round to a
    // huge unsigned number, so the check below also fails for unused vertices.
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        widest = std::max (widest, lastUse[i] - firstUse[i]);
    // The last use of a vertex comes at most 15 indices after its first, which is less than three
    // faces of six indices.
    EXPECT_LT (widest, 16u);

    // The second index list refers to the same vertices and follows the triangle list one to one,
    // so no place has to be converted here.
    ASSERT_EQ (mesh.rowIndices.size(), triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const auto& actual = mesh.vertices[mesh.rowIndices[i]];
        ASSERT_EQ (actual.position, triangles[i].position) << i;
        ASSERT_LE (glm::distance (actual.tangent, triangles[i].tangent), Plugin::Blob::sharedTangentTolerance);
    }
}

TEST (BlobMesh, RectangleCoversClipSpaceWithTextureCoordinatesFromZeroToOne)
{
    const auto vertices = Plugin::Rectangle::makeVertices();
    // Two counter-clockwise triangles sharing the diagonal from bottom left to top right. Texture
    // coordinates are (corner + 1) / 2, so (-1, 1) becomes (0, 1); these values are exact in
    // floating point, which allows EXPECT_EQ.
    const glm::vec2 corners[] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, -1 }, { 1, 1 }, { -1, 1 } };
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (vertices[i].position, glm::vec3 (corners[i], 0.0f));
        EXPECT_EQ (vertices[i].uv, (corners[i] + 1.0f) * 0.5f);
        EXPECT_EQ (vertices[i].normal, glm::vec3 (0.0f));
    }
}

TEST (BlobMesh, EnumerationsMapToOpenGLConstants)
{
    using namespace Plugin;
    // Only the type of the argument matters: its value is dropped and 9 is cast to the same
    // enumeration, for which the table expects 0.
    const auto invalid = [] (auto e) { return toGL (static_cast<decltype (e)> (9)); };
    // The expected constants are written as numbers because no OpenGL header is included here. The
    // 0 for points is the real constant GL_POINTS, unlike the 0 expected for values outside an
    // enumeration. The texelStride rows are bytes per texel: 3 channels of 4 bytes make 12.
    const std::pair<std::uint32_t, std::uint32_t> table[] = {
        { toGL (ShaderType::vertex), 0x8B31 },
        { toGL (ShaderType::geometry), 0x8DD9 },
        { toGL (ShaderType::fragment), 0x8B30 },
        { invalid (ShaderType {}), 0 },
        { toGL (BufferType::vertexData), 0x8892 },
        { toGL (BufferType::indices), 0x8893 },
        { toGL (BufferUsageMode::staticDraw), 0x88E4 },
        { toGL (TextureType::twoDimensional), 0x0DE1 },
        { invalid (TextureType {}), 0 },
        { toGL (TextureFormat::oneChannel), 0x1903 },
        { toGL (TextureFormat::twoChannels), 0x8227 },
        { toGL (TextureFormat::threeChannels), 0x1907 },
        { toGL (TextureFormat::fourChannels), 0x1908 },
        { toGL (TextureDataType::float32), 0x1406 },
        { toGL (TextureDataType::unsignedByte), 0x1401 },
        { toGL (static_cast<TextureDataType> (0)), 0 },
        { toGL (AttachmentType::depth), 0x8D00 },
        { toGL (AttachmentType::stencil), 0x8D20 },
        { toGL (AttachmentType::depthAndStencil), 0x821A },
        { toGL (RenderingPrimitiveType::triangles), 4 },
        { toGL (RenderingPrimitiveType::triangleStrip), 5 },
        { toGL (RenderingPrimitiveType::lineStrip), 3 },
        { toGL (RenderingPrimitiveType::linesWithAdjacency), 0x000A },
        { toGL (RenderingPrimitiveType::lines), 1 },
        { toGL (RenderingPrimitiveType::points), 0 },
        { internalFormat (TextureFormat::oneChannel, TextureDataType::float32), 0x822E },
        { internalFormat (TextureFormat::twoChannels, TextureDataType::float32), 0x8230 },
        { internalFormat (TextureFormat::threeChannels, TextureDataType::float32), 0x8815 },
        { internalFormat (TextureFormat::fourChannels, TextureDataType::float32), 0x8814 },
        { internalFormat (TextureFormat::oneChannel, TextureDataType::unsignedByte), 0x8229 },
        { internalFormat (TextureFormat::twoChannels, TextureDataType::unsignedByte), 0x822B },
        { internalFormat (TextureFormat::threeChannels, TextureDataType::unsignedByte), 0x8051 },
        { internalFormat (TextureFormat::fourChannels, TextureDataType::unsignedByte), 0x8058 },
        { texelStride (TextureFormat::threeChannels, TextureDataType::float32), 12 },
        { texelStride (TextureFormat::fourChannels, TextureDataType::unsignedByte), 4 },
    };
    for (size_t i = 0; i < std::size (table); ++i)
        EXPECT_EQ (table[i].first, table[i].second) << "row " << i;
}

TEST (BlobMesh, ModelMatrixTranslatesRotatesAboutXYZThenScales)
{
    Plugin::Transform transform;
    EXPECT_EQ (transform.getModelMatrix(), glm::mat4 (1.0f));

    transform.getPosition() = { 0.5f, -1.0f, 2.0f };
    transform.getRotation() = { 0.3f, -1.1f, 2.4f };
    transform.getScale() = { 2.0f, 0.5f, 3.0f };
    // Each glm call multiplies on the right, so the product is T * Rx * Ry * Rz * S: a vertex is
    // scaled first, then turned about z, y and x, and moved last. The unequal angles and scales
    // make a change in that order visible.
    auto expected = glm::translate (glm::mat4 (1.0f), transform.getPosition());
    expected = glm::rotate (expected, 0.3f, glm::vec3 (1, 0, 0));
    expected = glm::rotate (expected, -1.1f, glm::vec3 (0, 1, 0));
    expected = glm::rotate (expected, 2.4f, glm::vec3 (0, 0, 1));
    expected = glm::scale (expected, transform.getScale());
    const auto model = transform.getModelMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR (model[c][r], expected[c][r], 1.0e-6f);
}

// Passes alternate horizontal and vertical, each one texel step narrower; an intensity that is not a number,
// negative or huge never makes the render thread loop without end.
TEST (BlobMesh, BlurPassScheduleIsBoundedForAnyIntensity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        // An empty list of strengths means that no pass runs at all.
        float intensity;
        std::vector<float> strengths;
    } table[] = {
        { 0.0f, {} },
        { -1.0f, {} },
        { nan, {} },
        { -infinity, {} },
        { 0.5f, { -0.5f } },
        { 1.0f, { 0.0f } },
        { 2.0f, { 1.0f, 0.0f } },
        { 2.1f, { 1.1f, 0.1f, -0.9f } },
        { 3.0f, { 2.0f, 1.0f, 0.0f } },
        { 10.0f, { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 } },
    };
    // The count is the intensity rounded up and pass i has strength intensity - 1 - i. So 2.1
    // gives three passes of 1.1, 0.1 and -0.9: with a fractional intensity the last strength is
    // negative.
    for (const auto& row : table)
    {
        ASSERT_EQ (Plugin::BlurPass::count (row.intensity), (int)row.strengths.size()) << row.intensity;
        for (int i = 0; i < (int)row.strengths.size(); ++i)
        {
            const auto pass = Plugin::BlurPass::at (row.intensity, i);
            EXPECT_EQ (pass.horizontal, i % 2 == 0);
            EXPECT_NEAR (pass.strength, row.strengths[(size_t)i], 1.0e-5f) << row.intensity << " pass " << i;
        }
    }
    // The cap applies to the strength as well as to the count: the first pass has 64 - 1 = 63,
    // where an uncapped infinity would stay infinite in every pass.
    for (const float huge : { 1.0e9f, infinity })
    {
        EXPECT_EQ (Plugin::BlurPass::count (huge), 64);
        EXPECT_EQ (Plugin::BlurPass::at (huge, 0).strength, 63.0f);
    }
}
