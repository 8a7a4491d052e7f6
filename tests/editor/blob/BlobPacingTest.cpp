// The arithmetic that makes blob frames cheaper without changing them and paces them: which records may leave the
// sphere's back faces out, and the interval between frames under a CPU budget. No OpenGL context.
#include "editor/blob/BackFaceCulling.h"
#include "editor/blob/Blob.h"
#include "editor/blob/FramePacer.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <limits>

// Culling relies on the sphere's triangles winding counter-clockwise seen from outside.
TEST (BlobPacing, SphereTrianglesWindCounterClockwiseFromOutside)
{
    const auto vertices = Plugin::Blob::makeVertices (300, 300);
    int degenerate = 0;
    for (size_t i = 0; i < vertices.size(); i += 3)
    {
        const auto& a = vertices[i].position;
        const auto normal = glm::cross (vertices[i + 1].position - a, vertices[i + 2].position - a);
        if (glm::length (normal) < 1.0e-9f)
            ++degenerate; // at the poles
        else
            ASSERT_GT (glm::dot (normal, a + vertices[i + 1].position + vertices[i + 2].position), 0.0f) << i / 3;
    }
    EXPECT_EQ (degenerate, 2 * 300);
}

TEST (BlobPacing, BackFacesAreLeftOutOnlyWhereTheDisplacementCannotFoldTheSphere)
{
    const auto rest = Plugin::BlobParameters::getDefaultBlob();
    auto folding = rest; // the engine's strongest peak and feedback
    folding.warp = { 7.0f, 5.2f, 1.0f };
    auto wide = rest; // a wobble that reaches the camera
    wide.wobbleScale = 0.5f;
    wide.increment = { -0.5f, -15.0f, 0.0f };
    auto corrupt = rest;
    corrupt.warp.y = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        const Plugin::BlobParameters& record;
        float cameraDistance;
        bool exact;
    } table[] = {
        { "at rest", rest, 2.0f, true },
        { "folding", folding, 2.0f, false },
        { "reaching the camera", wide, 2.0f, false },
        { "camera inside the sphere", rest, 0.5f, false },
        { "not a number", corrupt, 2.0f, false },
    };
    for (const auto& row : table)
        EXPECT_EQ (Plugin::BackFaceCulling::isExact (row.record, Plugin::Blob::radius, row.cameraDistance), row.exact)
            << row.name;

    // Without wobble nothing moves: the bound is 0 whatever the other fields.
    auto still = folding;
    still.wobbleScale = 0.0f;
    EXPECT_EQ (Plugin::BackFaceCulling::stepBound (still), 0.0f);
}

// At the largest bound culling allows, each step of the vertex shader as written (p moves by amplitude * cos
// (frequency * mix (a, b, direction) + phase), a and b swizzles of p, some feeding one component into all three)
// keeps a positive Jacobian determinant: it turns the sphere inside out nowhere. Each step alone (the others without
// amplitude), at random points, by central differences.
TEST (BlobPacing, AtTheBoundNoStepOfTheShaderTurnsTheSphereInsideOut)
{
    using Swizzle = std::array<int, 3>;
    const struct
    {
        Swizzle a, b;
    } swizzles[] = { { { 2, 0, 1 }, { 1, 2, 0 } }, { { 0, 0, 0 }, { 2, 1, 1 } }, { { 1, 1, 1 }, { 2, 0, 1 } } };
    const auto pick = [] (glm::vec3 p, const Swizzle& s) { return glm::vec3 (p[s[0]], p[s[1]], p[s[2]]); };

    juce::Random random (7);
    for (int step = 0; step < 3; ++step)
        for (const auto direction : { 0.0f, 0.3f, 1.0f, -0.15f, 1.27f, 6.0f })
        {
            auto record = Plugin::BlobParameters::getDefaultBlob();
            // Amplitude wobbleScale * (base + warp): the other steps' warps cancel their bases.
            record.warp = { -0.85f, -0.41f, -0.085f };
            record.warp[step] += 3.0f;
            record.warpDirection[step] = direction;
            record.wobbleScale *=
                Plugin::BackFaceCulling::largestStepBound / Plugin::BackFaceCulling::stepBound (record);
            const auto amplitude = record.wobbleScale * 3.0f;
            const auto frequency = step == 0   ? 0.5f + record.increment.x
                                   : step == 1 ? 15.0f + record.increment.y
                                               : 25.0f * record.increment.z;
            const auto& s = swizzles[step];
            const auto displaced = [&] (glm::vec3 p) {
                return p + amplitude * glm::cos (frequency * glm::mix (pick (p, s.a), pick (p, s.b), direction) + 0.4f);
            };

            double least = 1.0;
            const auto h = 1.0e-3f;
            for (int i = 0; i < 20000; ++i)
            {
                const glm::vec3 p (random.nextFloat() * 4.0f - 2.0f, random.nextFloat() * 4.0f - 2.0f,
                                   random.nextFloat() * 4.0f - 2.0f);
                glm::mat3 jacobian;
                for (int axis = 0; axis < 3; ++axis)
                {
                    glm::vec3 offset (0.0f);
                    offset[axis] = h;
                    jacobian[axis] = (displaced (p + offset) - displaced (p - offset)) / (2.0f * h);
                }
                least = std::min (least, (double)glm::determinant (jacobian));
            }
            EXPECT_GT (least, 0.0) << "step " << step << ", direction " << direction;
        }
}

TEST (BlobPacing, FramesAtTheRefreshRateWhileCheapAndWithinTheBudgetWhenDear)
{
    constexpr double budget = 0.85;
    EXPECT_NEAR (Plugin::FramePacer (budget, 0.0).getShortestInterval(), 1.0 / 60.0, 1.0e-12);
    EXPECT_NEAR (Plugin::FramePacer (budget, std::nan ("")).getShortestInterval(), 1.0 / 60.0, 1.0e-12);
    EXPECT_NEAR (Plugin::FramePacer (budget, 144.0).getShortestInterval(), 1.0 / 144.0, 1.0e-12);

    // Frames that each take this much CPU, measured every half second; the drawing threads' load follows the pace.
    const auto run = [&] (double frameCpuSeconds, int stretches)
    {
        Plugin::FramePacer pacer (budget, 60.0);
        for (int i = 0; i < stretches; ++i)
            pacer.update (0.5 * frameCpuSeconds / pacer.getIntervalSeconds(), 0.5);
        return pacer.getIntervalSeconds();
    };
    EXPECT_NEAR (run (0.002, 10), 1.0 / 60.0, 1.0e-12);                          // a graphics card: one per refresh
    EXPECT_NEAR (run (0.060, 10), 0.060 / budget, 1.0e-3);                       // software OpenGL: the budget
    EXPECT_NEAR (run (1.000, 10), Plugin::FramePacer::longestInterval, 1.0e-12); // never slower than this

    // It starts from ten frames a second.
    EXPECT_NEAR (Plugin::FramePacer (budget, 60.0).getIntervalSeconds(), Plugin::FramePacer::firstInterval, 1.0e-12);
    EXPECT_NEAR (Plugin::FramePacer (budget, 5.0).getIntervalSeconds(), 0.2, 1.0e-12);

    // One disturbed stretch (a context being built) moves the pace by at most a factor of two, and it recovers.
    Plugin::FramePacer pacer (budget, 60.0);
    for (int i = 0; i < 3; ++i)
        pacer.update (0.0, 0.5);
    ASSERT_NEAR (pacer.getIntervalSeconds(), 1.0 / 60.0, 1.0e-12);
    pacer.update (10.0, 0.5);
    EXPECT_NEAR (pacer.getIntervalSeconds(), 2.0 / 60.0, 1.0e-12);
    for (int i = 0; i < 3; ++i)
        pacer.update (0.0, 0.5);
    EXPECT_NEAR (pacer.getIntervalSeconds(), 1.0 / 60.0, 1.0e-12);

    // Nothing to go by leaves the pace as it is.
    pacer.update (0.5, 0.0);
    pacer.update (-1.0, 0.5);
    EXPECT_NEAR (pacer.getIntervalSeconds(), 1.0 / 60.0, 1.0e-12);
}
