#pragma once

#include "afw_dsp/SVF.h"

#include <array>

namespace afw::dsp
{
// Bells in series for a stereo pair, on a four-lane float type V. A stage holds two bells for both channels: lanes 0
// and 1 the left and right of its first bell, lanes 2 and 3 of its second, so every step works four filters at once.
// Two stages run in one loop, the second a sample behind the first on the first's output: each waits only on its own
// states, so their steps overlap instead of each bell waiting on itself sample after sample. Lane by lane each step
// is SVF's bell step, so the output is bit for bit that of running every bell of each channel alone, in order.
template<typename V, size_t maxStages>
class BellCascade
{
public:
    static constexpr size_t maxBells = 2 * maxStages;
    using Coefficients = typename SVF<float>::BellCoefficients;

    struct Stage
    {
        V gh, kPlusG, twoG, m1;
    };

    // The registers of a stage from its two bells' coefficients.
    static Stage makeStage (const Coefficients& first, const Coefficients& second) noexcept
    {
        const auto both = [] (float a, float b) { return V (a, a, b, b); };
        return { both (first.gh, second.gh), both (first.kPlusG, second.kPlusG), both (first.twoG, second.twoG),
                 both (first.m1, second.m1) };
    }

    // Runs `length` interleaved left/right pairs through the first `numStages` stages, in place. Bell k's states
    // carry on where bit k of `kept` is set; the others start from rest.
    void process (const Stage* stages, size_t numStages, unsigned kept, float* pairs, size_t length) noexcept
    {
        jassert (numStages <= maxStages);
        if (length == 0)
            return;

        // Bells that do not carry on start from rest; mostly all of them carry on.
        const auto bells = 2 * numStages;
        if (const auto restarted = ~kept & ((1u << bells) - 1u); restarted != 0)
            for (size_t k = 0; k < bells; ++k)
                if (((restarted >> k) & 1u) != 0)
                    z1[2 * k] = z1[2 * k + 1] = z2[2 * k] = z2[2 * k + 1] = 0.0f;

        size_t j = 0;
        for (; j + 1 < numStages; j += 2)
        {
            Runner first (stages[j], *this, j);
            Runner second (stages[j + 1], *this, j + 1);
            runChained (first, second, pairs, length);
            first.giveBack (*this, j);
            second.giveBack (*this, j + 1);
        }
        if (j < numStages)
        {
            Runner stage (stages[j], *this, j);
            runAlone (stage, pairs, length);
            stage.giveBack (*this, j);
        }
    }

    // Every bell's two integrator states: bell k's channel c at 2 k + c.
    alignas (16) std::array<float, 2 * maxBells> z1{};
    alignas (16) std::array<float, 2 * maxBells> z2{};

private:
    // One stage over the pairs, in place, the two bells on the same sample. The first sample reaches only the first
    // bell and the last only the second, so a stage chained behind another reads that one's output of the step
    // before; the other bell's states are kept through those steps. Sample i's output is written by step i + 1, the
    // last one's by finish.
    struct Runner
    {
        Runner (const Stage& c, const BellCascade& cascade, size_t j) noexcept
            : gh (c.gh)
            , kPlusG (c.kPlusG)
            , twoG (c.twoG)
            , m1 (c.m1)
            , z1 (V::load (cascade.z1.data() + 4 * j))
            , z2 (V::load (cascade.z2.data() + 4 * j))
        {
        }

        void start (const float* pairs) noexcept
        {
            const auto keptZ1 = z1, keptZ2 = z2;
            out = SVF<float>::processBell (gh, kPlusG, twoG, m1, z1, z2,
                                           V::joinLowHalves (V::loadLowHalf (pairs), V (0.0f)));
            z1 = select (firstBell(), z1, keptZ1);
            z2 = select (firstBell(), z2, keptZ2);
        }

        void step (float* pairs, size_t i) noexcept
        {
            out = SVF<float>::processBell (gh, kPlusG, twoG, m1, z1, z2,
                                           V::joinLowHalves (V::loadLowHalf (pairs + 2 * i), out));
            out.storeHighHalf (pairs + 2 * (i - 1));
        }

        void finish (float* pairs, size_t length) noexcept
        {
            const auto keptZ1 = z1, keptZ2 = z2;
            out = SVF<float>::processBell (gh, kPlusG, twoG, m1, z1, z2, V::joinLowHalves (V (0.0f), out));
            z1 = select (firstBell(), keptZ1, z1);
            z2 = select (firstBell(), keptZ2, z2);
            out.storeHighHalf (pairs + 2 * (length - 1));
        }

        void giveBack (BellCascade& cascade, size_t j) const noexcept
        {
            z1.store (cascade.z1.data() + 4 * j);
            z2.store (cascade.z2.data() + 4 * j);
        }

        static typename V::Mask firstBell() noexcept { return { true, true, false, false }; }

        V gh, kPlusG, twoG, m1, z1, z2, out{ 0.0f };
    };

    static void runAlone (Runner& stage, float* pairs, size_t length) noexcept
    {
        stage.start (pairs);
        for (size_t i = 1; i < length; ++i)
            stage.step (pairs, i);
        stage.finish (pairs, length);
    }

    // Each step of the second reads what the first wrote in the step before.
    static void runChained (Runner& first, Runner& second, float* pairs, size_t length) noexcept
    {
        if (length < 2)
        {
            runAlone (first, pairs, length);
            runAlone (second, pairs, length);
            return;
        }

        first.start (pairs);
        first.step (pairs, 1);
        second.start (pairs);
        for (size_t i = 2; i < length; ++i)
        {
            first.step (pairs, i);
            second.step (pairs, i - 1);
        }
        first.finish (pairs, length);
        second.step (pairs, length - 1);
        second.finish (pairs, length);
    }
};
} // namespace afw::dsp
