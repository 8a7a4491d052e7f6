#include "afw_parameters/ValueTexts.h"
#include "afw_synth/LadderFilterProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProductTestProcessor.h"
#include "support/SineResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// The product's two ladder stages on its real configuration, in a processor built on the framework's base with the
// real modulation manager and a modulator whose seven sources hold settable constants.

namespace
{
using afw::dsp::LadderFilterMode;
using Unit = afw::synth::LadderFilterProcessor<float>;
namespace ladder = afw::synth::ladder_filter;

constexpr int stageBlock = 256;

enum class Stage
{
    hiCut,
    lowCut
};

class LadderHost : public tf::ProductTestProcessor
{
public:
    LadderHost()
        : config (dynamic_cast<TorvelConfiguration&> (*configuration))
        , hiCut (valueTreeState, config.hiCut, {})
        , lowCut (valueTreeState, config.lowCut, {})
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
        hiCut.prepare (spec);
        lowCut.prepare (spec);
    }

    Unit& unit (Stage stage) { return stage == Stage::hiCut ? hiCut : lowCut; }
    juce::String idOf (Stage stage, const char* id) const
    {
        return stage == Stage::hiCut ? juce::String ("hi-cut") + id : juce::String ("low-cut") + id + "hpf";
    }

    using ConstantSourcesProcessor::set;
    void set (Stage stage, const char* id, float plainValue) { set (idOf (stage, id), plainValue); }

    // Sends source k to the stage's cutoff between min and max.
    void modulateCutoff (Stage stage, int source, float min, float max)
    {
        const auto& descriptor = stage == Stage::hiCut ? config.hiCut : config.lowCut;
        const auto destination = juce::String (descriptor.destinationTable[0][ladder::cutoff]);
        set ("assignationAssign" + destination, static_cast<float> (source + 1));
        set ("assignationMin" + destination, min);
        set ("assignationMax" + destination, max);
    }

    // Runs samples [start, end) of the buffer through one stage, a block at a time, as the product's chain does.
    void render (Stage stage, juce::AudioBuffer<float>& buffer, int start = 0, int end = -1)
    {
        end = end < 0 ? buffer.getNumSamples() : end;

        for (int i = start; i < end; i += stageBlock)
        {
            const auto n = std::min (stageBlock, end - i);
            auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t)i, (size_t)n);
            modulationManager.generateModulations (n);
            unit (stage).process (juce::dsp::ProcessContextReplacing<float> (block), 0);
        }
    }

    TorvelConfiguration& config;
    Unit hiCut;
    Unit lowCut;
};

juce::AudioBuffer<float> tones (int numSamples, double rate, float gain = 0.5f)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        const auto low = std::sin (juce::MathConstants<double>::twoPi * 90.0 * t);
        const auto high = std::sin (juce::MathConstants<double>::twoPi * 700.0 * t + 0.3);
        buffer.setSample (0, i, gain * static_cast<float> (0.6 * low + 0.4 * high));
        buffer.setSample (1, i, gain * static_cast<float> (0.3 * low - 0.7 * high));
    }
    return buffer;
}

// The first sample from which the two buffers agree bit for bit to their end.
int identicalFrom (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int from = 0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = a.getNumSamples(); i-- > from;)
            if (std::memcmp (a.getReadPointer (ch, i), b.getReadPointer (ch, i), sizeof (float)) != 0)
            {
                from = i + 1;
                break;
            }
    return from;
}

// The largest second difference: smooth material keeps it small, a step in the signal shows at its full size.
float largestKink (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    float kink = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* x = buffer.getReadPointer (ch);
        for (int i = std::max (2, start); i < end; ++i)
            kink = std::max (kink, std::abs (x[i] - 2.0f * x[i - 1] + x[i - 2]));
    }
    return kink;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

// Switching a stage off fades from filtered to dry over the switch's 0.02 s ramp, landing on dry exactly on the
// ramp's last sample, with no kink sharper than the material has; from then on the block passes bit for bit.
TEST (LadderStage, SwitchingOffFadesWithoutAClickThenPassesBitExact)
{
    struct Case
    {
        Stage stage;
        double rate;
        float cutoff;
        int rampSteps;
    };
    const Case cases[] = { { Stage::hiCut, 44100.0, 0.35f, 882 }, { Stage::lowCut, 48000.0, 0.5f, 960 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage == Stage::hiCut ? "hi-cut" : "low-cut");
        LadderHost host;
        host.set (c.stage, "Cutoff", c.cutoff);
        host.set (c.stage, "Res", 0.3f);
        host.set (c.stage, "ladderType", 3.0f);
        host.prepareToPlay (c.rate, stageBlock);

        const int onLength = 16 * stageBlock;
        const int total = onLength + 12 * stageBlock;
        const auto input = tones (total, c.rate);
        auto output = input;

        host.render (c.stage, output, 0, onLength);
        const auto filteredKink = largestKink (output, onLength / 2, onLength);
        host.set (c.stage, "ladderBypass", 0.0f);
        host.render (c.stage, output, onLength, total);

        EXPECT_LE (largestKink (output, onLength - 2, total),
                   std::max (largestKink (input, 0, total), filteredKink) * 1.5f);
        EXPECT_EQ (identicalFrom (output, input), onLength + c.rampSteps - 1);
        EXPECT_TRUE (host.unit (c.stage).getFilterInfo().bypassed);

        // Settled off, further blocks are not touched at all.
        auto more = tones (4 * stageBlock, c.rate, 0.9f);
        auto moreOut = more;
        host.render (c.stage, moreOut);
        EXPECT_TRUE (bitIdentical (moreOut, more));
    }
}

// Leaving the open end (the filter starts from the state it was left in) and arriving there (the running filter's
// level differs a little from the dry signal) both cross-fade: no kink sharper than the material has.
TEST (LadderStage, MovingToAndFromTheOpenEndDoesNotClick)
{
    struct Case
    {
        Stage stage;
        float from, to;
    };
    const Case cases[] = { { Stage::hiCut, 1.0f, 0.8f },
                           { Stage::hiCut, 0.8f, 1.0f },
                           { Stage::lowCut, 0.0f, 0.15f },
                           { Stage::lowCut, 0.15f, 0.0f } };
    constexpr double rate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.stage == Stage::hiCut ? "hi-cut " : "low-cut ") << c.from << " to "
                                         << c.to);
        LadderHost host;
        host.set (c.stage, "Cutoff", c.from);
        host.set (c.stage, "ladderType", 3.0f);
        host.prepareToPlay (rate, stageBlock);

        const int half = 16 * stageBlock;
        const auto input = tones (2 * half, rate, 0.9f);
        auto output = input;
        host.render (c.stage, output, 0, half);
        host.set (c.stage, "Cutoff", c.to);
        host.render (c.stage, output, half, 2 * half);

        const auto steadyKink =
            std::max (largestKink (output, half / 2, half), largestKink (output, 3 * half / 2, 2 * half));
        EXPECT_LE (largestKink (output, half - 2, 2 * half),
                   std::max (steadyKink, largestKink (input, 0, 2 * half)) * 1.5f);
        EXPECT_EQ (host.unit (c.stage).getFilterInfo().bypassed, c.to == 0.0f || c.to == 1.0f);
    }
}

// A stage resting at the open end of its cutoff, unmodulated, is not run; a hair inside it, or modulated there, it
// filters. The drawing follows: nothing is written while the stage is skipped.
TEST (LadderStage, OpenEndPassesUntouchedUnlessInsideOrModulated)
{
    struct Case
    {
        Stage stage;
        float cutoff;
        bool modulated;
        bool passes;
    };
    const Case cases[] = {
        { Stage::hiCut, 1.0f, false, true },     { Stage::hiCut, 0.999f, false, false },
        { Stage::hiCut, 1.0f, true, false },     { Stage::lowCut, 0.0f, false, true },
        { Stage::lowCut, 0.001f, false, false }, { Stage::lowCut, 0.0f, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.stage == Stage::hiCut ? "hi-cut " : "low-cut ") << c.cutoff
                                         << (c.modulated ? " modulated" : ""));
        LadderHost host;
        host.set (c.stage, "Cutoff", c.cutoff);
        if (c.modulated)
            host.modulateCutoff (c.stage, 2, c.cutoff, c.cutoff);
        host.prepareToPlay (48000.0, stageBlock);

        const auto input = tones (8 * stageBlock, 48000.0);
        auto output = input;
        host.render (c.stage, output);

        EXPECT_EQ (bitIdentical (output, input), c.passes);
        EXPECT_EQ (host.unit (c.stage).getFilterInfo().bypassed, c.passes);

        const std::complex<float> point (0.0f, juce::MathConstants<float>::twoPi * 1000.0f);
        float drawn = 123.0f;
        host.unit (c.stage).computeMagnitudeForLaplaceArray (&drawn, &point, 1);
        EXPECT_EQ (drawn == 123.0f, c.passes);
    }
}

TEST (LadderStage, SlopeChoiceSelectsTheSlopeWithinTheFamily)
{
    const LadderFilterMode hiCutModes[] = { LadderFilterMode::LPF6, LadderFilterMode::LPF12, LadderFilterMode::LPF18,
                                            LadderFilterMode::LPF24 };
    const LadderFilterMode lowCutModes[] = { LadderFilterMode::HPF6, LadderFilterMode::HPF12, LadderFilterMode::HPF18,
                                             LadderFilterMode::HPF24 };
    LadderHost host;
    host.set (Stage::hiCut, "Cutoff", 0.5f);
    host.set (Stage::lowCut, "Cutoff", 0.5f);
    host.prepareToPlay (48000.0, stageBlock);
    auto buffer = tones (stageBlock, 48000.0);

    for (int slope = 0; slope < 4; ++slope)
    {
        host.set (Stage::hiCut, "ladderType", static_cast<float> (slope));
        host.set (Stage::lowCut, "ladderType", static_cast<float> (slope));
        host.render (Stage::hiCut, buffer);
        host.render (Stage::lowCut, buffer);
        EXPECT_EQ (host.hiCut.getFilterInfo().mode, hiCutModes[slope]);
        EXPECT_EQ (host.hiCut.filter.getMode(), hiCutModes[slope]);
        EXPECT_EQ (host.lowCut.getFilterInfo().mode, lowCutModes[slope]);
        EXPECT_EQ (host.lowCut.filter.getMode(), lowCutModes[slope]);
    }
}

// Modulating the cutoff moves what the stage does to a tone: the level of a probe tone follows the modulated cutoff
// up and down, and the published cutoff is the mapped modulated value.
TEST (LadderStage, ModulatedCutoffMovesTheResponse)
{
    struct Case
    {
        Stage stage;
        double probeHz;
    };
    const Case cases[] = { { Stage::hiCut, 2000.0 }, { Stage::lowCut, 150.0 } };
    constexpr double rate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage == Stage::hiCut ? "hi-cut" : "low-cut");
        LadderHost host;
        host.modulateCutoff (c.stage, 4, 0.2f, 0.7f);
        host.set (c.stage, "ladderType", 3.0f); // 24 dB per octave
        host.prepareToPlay (rate, stageBlock);

        std::vector<double> levels;
        for (const auto source : { 0.2f, 0.5f, 0.8f })
        {
            host.sources->values[4] = source;
            const auto response = tf::measureSineResponse (
                [&] (float* samples, int n)
                {
                    juce::AudioBuffer<float> view (&samples, 1, n);
                    host.render (c.stage, view);
                },
                c.probeHz, rate, 0.1f, 0.2, 0.2, stageBlock);
            levels.push_back (tf::gainToDb (response));

            const auto normalised = 0.2f + source * 0.5f;
            EXPECT_NEAR (host.unit (c.stage).getFilterInfo().cutoffHz, 20.0f * std::pow (1000.0f, normalised),
                         0.01f * 20.0f * std::pow (1000.0f, normalised));
        }

        // Rising cutoff opens a high cut and closes a low cut, by tens of dB over this travel.
        const auto sign = c.stage == Stage::hiCut ? 1.0 : -1.0;
        EXPECT_GT (sign * (levels[1] - levels[0]), 10.0);
        EXPECT_GT (sign * (levels[2] - levels[1]), 10.0);
    }
}

// The cutoff's text names the frequency the filter runs at, the stage's running cutoff formatted as a text.
TEST (LadderStage, CutoffTextNamesTheFrequencyTheFilterRunsAt)
{
    for (const auto stage : { Stage::hiCut, Stage::lowCut })
    {
        LadderHost host;
        host.prepareToPlay (44100.0, stageBlock);
        auto* parameter = host.valueTreeState.getParameter (host.idOf (stage, "Cutoff"));
        auto buffer = tones (stageBlock, 44100.0);

        for (const auto value : { 0.0001f, 0.1f, 0.5f, 0.77f, 0.9999f })
        {
            host.set (stage, "Cutoff", value);
            for (int block = 0; block < 5; ++block) // past the ramp: the resting path
                host.render (stage, buffer);

            const auto runningHz = host.unit (stage).getFilterInfo().cutoffHz;
            EXPECT_EQ (parameter->getCurrentValueAsText(), afw::parameters::freqToString (runningHz, 20)) << value;
            EXPECT_NEAR (runningHz, 20.0f * std::pow (1000.0f, parameter->convertFrom0to1 (parameter->getValue())),
                         runningHz * 1.0e-5f);
        }

        host.set (stage, "Cutoff", 0.5f);
        EXPECT_EQ (parameter->getCurrentValueAsText(), "632 hz");
    }
}

// Ringing out for 10 s after a burst at full resonance leaves no subnormal number in the output or the filter.
TEST (LadderStage, ResonantDecayEndsWithoutSubnormals)
{
    constexpr double rate = 44100.0;

    for (const auto stage : { Stage::hiCut, Stage::lowCut })
    {
        LadderHost host;
        host.set (stage, "Cutoff", 0.4f);
        host.set (stage, "Res", 1.0f);
        host.prepareToPlay (rate, stageBlock);

        juce::AudioBuffer<float> buffer (2, static_cast<int> (rate * 10.1));
        buffer.clear();
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < static_cast<int> (rate * 0.1); ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        host.render (stage, buffer);

        const auto isSubnormal = [] (float x) { return std::fpclassify (x) == FP_SUBNORMAL; };
        int subnormals = 0;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = buffer.getNumSamples() - static_cast<int> (rate); i < buffer.getNumSamples(); ++i)
                subnormals += isSubnormal (buffer.getSample (ch, i)) ? 1 : 0;
            for (const auto value : host.unit (stage).filter.getStageState (ch))
                subnormals += isSubnormal (value) ? 1 : 0;
        }
        EXPECT_EQ (subnormals, 0);
        EXPECT_LT (buffer.getMagnitude (buffer.getNumSamples() - 1024, 1024), 1.0e-6f);
    }
}

// Blocks with ramping host changes, modulation, a slope change and the switch fading both ways allocate nothing.
TEST (LadderStage, ProcessingAllocatesNothing)
{
    LadderHost host;
    host.modulateCutoff (Stage::lowCut, 1, 0.1f, 0.6f);
    host.prepareToPlay (48000.0, stageBlock);
    auto buffer = tones (8 * stageBlock, 48000.0);

    for (const auto& [id, value] : std::vector<std::pair<const char*, float>>{ { "Cutoff", 0.4f },
                                                                               { "Res", 0.8f },
                                                                               { "ladderType", 2.0f },
                                                                               { "ladderBypass", 0.0f },
                                                                               { "ladderBypass", 1.0f } })
    {
        host.set (Stage::hiCut, id, value);
        host.sources->values[1] += 0.1f;
        tf::AllocationCounter counter;
        host.render (Stage::hiCut, buffer);
        host.render (Stage::lowCut, buffer);
        EXPECT_EQ (counter.getCount(), 0) << id;
    }
}
