// Run under ThreadSanitizer by the test script (suite name ends in Concurrency).

#include "MirrorTestSetup.h"
#include "afw_parameters/ProcessorParametersLite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace mirror_test;
using Mirror = afw::parameters::ProcessorParameters<Section>;
using Cached = afw::parameters::ProcessorParametersLite<Section>;

namespace
{
constexpr size_t blockSize = 64;
const juce::dsp::ProcessSpec spec{ 48000.0, (juce::uint32)blockSize, 2 };
} // namespace

// One thread raises a parameter in bursts of changes while another processes
// blocks. Changes are taken in order (a ramp's target never falls back to an
// older value) and none is lost: two blocks after a burst, both mirrors head
// for its last value.
TEST (ParameterMirrorConcurrency, ListenerWritesDuringProcessingAreTakenInOrderAndNoneIsLost)
{
    SectionState setup;
    setup.set ("depth", -1.0f);
    Mirror plain (setup.section, setup.state, nullptr, {}, nullptr);
    Cached cached (setup.section, setup.state, nullptr, {}, nullptr);
    plain.updateSmoothParameterBuffer (section::depth); // unprepared: jumps to -1
    cached.forceUpdate();
    plain.prepare (spec);
    cached.prepare (spec);

    std::atomic<bool> writerDone{ false };
    std::atomic<int> blocksDone{ 0 }, outOfOrder{ 0 };
    std::atomic<float> plainTarget{ -1.0f }, cachedTarget{ -1.0f };

    std::thread audio (
        [&]
        {
            float lastCache = -1.0f;
            while (!writerDone.load())
            {
                for (auto [mirror, published] : { std::pair<Mirror*, std::atomic<float>*>{ &plain, &plainTarget },
                                                  std::pair<Mirror*, std::atomic<float>*>{ &cached, &cachedTarget } })
                {
                    auto block = mirror->getModulated (section::depth, blockSize, 0);
                    for (size_t i = 0; i < blockSize; ++i)
                        if (std::abs (block.getSample (0, (int)i)) > 1.0f + 1.0e-4f ||
                            block.getSample (1, (int)i) != block.getSample (0, (int)i))
                            ++outOfOrder;

                    // Targets are the parameter's values as taken: they must never go back.
                    const auto target = mirror->sliderBuffers[section::depth].smoothedValue.getTargetValue();
                    if (target < published->load())
                        ++outOfOrder;
                    published->store (target);
                }

                const auto cache = cached.getParameter (section::depth);
                if (cache < lastCache)
                    ++outOfOrder;
                lastCache = cache;
                blocksDone.fetch_add (1);
            }
        });

    constexpr int numBursts = 200, burstLength = 8;
    int lost = 0;
    for (int burst = 0; burst < numBursts; ++burst)
    {
        for (int k = 1; k <= burstLength; ++k)
            setup.set ("depth", -1.0f + 2.0f * (float)(burst * burstLength + k) / (float)(numBursts * burstLength));

        // The second block to finish from now started after the burst.
        const auto blocks = blocksDone.load();
        while (blocksDone.load() < blocks + 2)
            std::this_thread::yield();

        const auto last = setup.value ("depth");
        if (plainTarget.load() != last || cachedTarget.load() != last || cached.getParameter (section::depth) != last)
            ++lost;
    }
    writerDone.store (true);
    audio.join();

    EXPECT_EQ (outOfOrder.load(), 0);
    EXPECT_EQ (lost, 0);
    EXPECT_EQ (setup.value ("depth"), 1.0f);
}

// The message thread keeps changing parameters and refreshing the mirror while
// the audio thread processes; once a refresh has completed, the next block the
// audio thread starts holds the refreshed values in every sample.
TEST (ParameterMirrorConcurrency, RefreshWhileProcessingSnapsTheNextBlock)
{
    SectionState setup;
    Cached mirror (setup.section, setup.state, nullptr, {}, nullptr);
    mirror.forceUpdate();
    mirror.prepare (spec);

    std::atomic<bool> stop{ false }, finalRefreshDone{ false };
    std::atomic<int> outOfRange{ 0 };
    std::atomic<bool> finalBlockChecked{ false };
    float finalGain = -1.0f, finalEnabled = -1.0f;
    bool finalGainConstant = false, finalEnabledConstant = false;

    std::thread audio (
        [&]
        {
            while (!stop.load())
            {
                const auto isFinal = finalRefreshDone.load();

                auto gain = mirror.getModulated (section::gain, blockSize, 0);
                auto depth = mirror.getModulated (section::depth, blockSize, 0);
                auto enabled = mirror.getSmoothParameterBuffer (section::enabled).fillBlock (blockSize);
                mirror.isSmoothing (section::boost);
                mirror.getParameter (section::cutoff);
                mirror.getChoiceIndex (section::mode);

                for (size_t i = 0; i < blockSize; ++i)
                    if (gain.getSample (1, (int)i) < 0.0f || gain.getSample (1, (int)i) > 1.0f ||
                        enabled.getSample (0, (int)i) < 0.0f || enabled.getSample (0, (int)i) > 1.0f ||
                        std::abs (depth.getSample (0, (int)i)) > 1.0f)
                        ++outOfRange;

                if (isFinal && !finalBlockChecked.load())
                {
                    const auto g = channel0 (gain), e = channel0 (enabled);
                    finalGain = g[0];
                    finalEnabled = e[0];
                    finalGainConstant = std::all_of (g.begin(), g.end(), [&] (float v) { return v == g[0]; });
                    finalEnabledConstant = std::all_of (e.begin(), e.end(), [&] (float v) { return v == e[0]; });
                    finalBlockChecked.store (true);
                }
            }
        });

    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int i = 0; i < 3000; ++i)
    {
        setup.set ("gain", unit (random));
        setup.set ("depth", unit (random) * 2.0f - 1.0f);
        setup.set ("enabled", unit (random) < 0.5f ? 0.0f : 1.0f);
        if (i % 3 == 0)
            mirror.forceUpdate();
    }

    setup.set ("gain", 0.25f);
    setup.set ("enabled", 1.0f);
    mirror.forceUpdate();
    finalRefreshDone.store (true);
    while (!finalBlockChecked.load())
        std::this_thread::yield();
    stop.store (true);
    audio.join();

    EXPECT_EQ (outOfRange.load(), 0);
    EXPECT_TRUE (finalGainConstant);
    EXPECT_TRUE (finalEnabledConstant);
    EXPECT_EQ (finalGain, setup.value ("gain"));
    EXPECT_EQ (finalEnabled, 1.0f);
}

// Mirrors are built and destroyed (as an editor's are) while another thread
// keeps changing their parameters: no notification may reach a mirror that is
// not fully built or already partly destroyed.
TEST (ParameterMirrorConcurrency, MirrorsComeAndGoWhileParametersChange)
{
    SectionState setup;
    std::atomic<bool> stop{ false };
    std::atomic<int> changes{ 0 };

    std::thread automation (
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                setup.set ("gain", (float)(i % 100) / 100.0f);
                setup.set ("boost", (float)(i % 2));
                setup.set ("mode", (float)(i % 3));
                changes.fetch_add (1);
            }
        });

    while (changes.load() == 0)
        std::this_thread::yield();

    for (int i = 0; i < 200 || changes.load() < 1000; ++i)
    {
        Cached cached (setup.section, setup.state, nullptr, {}, nullptr);
        Mirror plain (setup.section, setup.state, nullptr, {}, nullptr);
        cached.forceUpdate();
        EXPECT_LE (cached.getParameter (section::gain), 1.0f);
    }

    stop.store (true);
    automation.join();
}
