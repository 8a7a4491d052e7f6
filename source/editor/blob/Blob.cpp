/*
 * Builds a UV sphere and draws it from one vertex buffer with two index ranges. The constructor
 * runs makeMesh, which takes loose triangles from makeVertices, merges matching corners while
 * walking down the columns, then copies the resulting indices into row order. bothOrders joins the
 * two lists for the base class, and draw picks one by its offset.
 */
#include "editor/blob/Blob.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Plugin
{
namespace
{
// Solves the triangle's two edges against their uv differences for the directions in which u and v
// grow, then makes the first perpendicular to each corner's normal. Positions, normals and uvs
// must be set beforehand.
void addTangents (Vertex* triangle)
{
    const auto e1 = triangle[1].position - triangle[0].position;
    const auto e2 = triangle[2].position - triangle[0].position;
    const auto d1 = triangle[1].uv - triangle[0].uv;
    const auto d2 = triangle[2].uv - triangle[0].uv;
    const float f = 1.0f / (d1.x * d2.y - d2.x * d1.y);
    const auto tangent = f * (d2.y * e1 - d1.y * e2);
    const auto bitangent = f * (d1.x * e2 - d2.x * e1);
    for (int i = 0; i < 3; ++i)
    {
        auto& vertex = triangle[i];
        const auto n = vertex.normal;
        auto t = glm::normalize (tangent - n * glm::dot (n, tangent));
        if (glm::dot (glm::cross (n, t), bitangent) < 0.0f)
            t = -t;
        // The triangles touching a pole are degenerate.
        if (std::isnan (t.x) || std::isnan (t.y) || std::isnan (t.z))
            t = glm::vec3 (0.0f);
        // A zero tangent also lets makeMesh compare corners: a distance to NaN would fail its
        // tolerance test, and the vertex would never be shared.
        vertex.tangent = t;
    }
}
// One index buffer holds both orders, the columns first.
std::vector<std::uint32_t> bothOrders (const Blob::Mesh& mesh)
{
    auto both = mesh.indices;
    both.insert (both.end(), mesh.rowIndices.begin(), mesh.rowIndices.end());
    return both;
}
} // namespace

Blob::Blob (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces)
    : Blob (makeMesh (longitudeFaces, latitudeFaces))
{
}

Blob::Blob (const Mesh& mesh)
    : RenderingObject (mesh.vertices, bothOrders (mesh))
    , triangleIndices (mesh.indices.size())
{
}

void Blob::draw (Order order) const noexcept
{
    // Both orders have equally many indices, so one number is the count and also the offset at
    // which the rows begin.
    drawIndices (order == Order::columns ? 0 : triangleIndices, triangleIndices);
}

std::vector<Vertex> Blob::makeVertices (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces)
{
    std::vector<Vertex> vertices ((size_t)6 * longitudeFaces * latitudeFaces, Vertex {});
    const float deltaPhi = glm::two_pi<float>() / (float)longitudeFaces;
    const float deltaTheta = glm::pi<float>() / (float)latitudeFaces;

    // The last column is not wrapped to k = 0: it needs u = 1 where the first has u = 0, or the
    // texture coordinates would run backwards across the seam.
    const auto point = [&] (std::uint32_t k, std::uint32_t j)
    {
        const float phi = (float)k * deltaPhi;
        const float theta = (float)j * deltaTheta;
        Vertex vertex {};
        vertex.position = radius
                          * glm::vec3 (std::sin (theta) * std::cos (phi), std::sin (theta) * std::sin (phi),
                                       std::cos (theta));
        vertex.normal = glm::normalize (vertex.position);
        vertex.uv = glm::vec2 (phi / glm::two_pi<float>(), theta / glm::pi<float>());
        return vertex;
    };

    auto* out = vertices.data();
    for (std::uint32_t j = 0; j < latitudeFaces; ++j)
    {
        for (std::uint32_t k = 0; k < longitudeFaces; ++k)
        {
            out[0] = point (k, j + 1);
            out[1] = point (k + 1, j);
            out[2] = point (k, j);
            out[3] = point (k + 1, j);
            out[4] = point (k, j + 1);
            out[5] = point (k + 1, j + 1);
            addTangents (out);
            addTangents (out + 3);
            out += 6;
        }
    }
    return vertices;
}

Blob::Mesh Blob::makeMesh (std::uint32_t longitudeFaces, std::uint32_t latitudeFaces)
{
    const auto triangles = makeVertices (longitudeFaces, latitudeFaces);
    Mesh mesh;
    mesh.indices.reserve (triangles.size());
    // Down a column, a face's corners were added by itself or by the face above it: the last few vertices.
    constexpr size_t lookBack = 8;
    for (std::uint32_t k = 0; k < longitudeFaces; ++k)
    {
        for (std::uint32_t j = 0; j < latitudeFaces; ++j)
        {
            // Faces are read row by row but indexed column by column. With 4 longitude and 3
            // latitude faces, face k = 2, j = 1 is read from vertex 6 * (1 * 4 + 2) = 36, and its
            // indices start at 6 * (2 * 3 + 1) = 42.
            const auto* face = triangles.data() + (size_t)6 * ((size_t)j * longitudeFaces + k);
            for (int corner = 0; corner < 6; ++corner)
            {
                const auto& vertex = face[corner];
                auto& vertices = mesh.vertices;
                // Starts as the position a new vertex would take, so if it is unchanged after the
                // search, nothing matched.
                auto index = vertices.size();
                for (auto i = vertices.size() - std::min (lookBack, vertices.size()); i < vertices.size(); ++i)
                {
                    const auto& shared = vertices[i];
                    // Exact comparison works here because point computes a shared corner from the
                    // same k and j each time; tangents come from different triangles and need the
                    // tolerance.
                    if (shared.position == vertex.position && shared.normal == vertex.normal &&
                        shared.uv == vertex.uv &&
                        glm::distance (shared.tangent, vertex.tangent) <= sharedTangentTolerance)
                    {
                        index = i;
                        break;
                    }
                }
                if (index == vertices.size())
                    vertices.push_back (vertex);
                mesh.indices.push_back ((std::uint32_t)index);
            }
        }
    }
    mesh.rowIndices.reserve (mesh.indices.size());
    for (std::uint32_t j = 0; j < latitudeFaces; ++j)
        for (std::uint32_t k = 0; k < longitudeFaces; ++k)
        {
            const auto face = (std::ptrdiff_t) (6 * ((size_t)k * latitudeFaces + j));
            mesh.rowIndices.insert (mesh.rowIndices.end(), mesh.indices.begin() + face,
                                    mesh.indices.begin() + face + 6);
        }
    return mesh;
}
} // namespace Plugin
