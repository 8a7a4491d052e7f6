#include "afw_synth/LadderFilterProcessor.h"
#include "ModulationTestSetup.h"
#include "support/ConstantSourcesProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

// A ladder unit with every control the configuration can give it (drive and key tracking included), on the real
// processor base and modulation manager. The product's own two stages are tested with the product.

namespace
{
using afw::dsp::LadderFilterMode;
using Unit = afw::synth::LadderFilterProcessor<float>;
namespace ladder = afw::synth::ladder_filter;

constexpr int unitBlock = 128;

afw::parameters::ProcessorDescriptor::ParameterGroupAttributes ladderGroup()
{
    return { "lad", "Ladder", "lad", true, true, true, true };
}

class FullLadderConfiguration : public afw::ConfigurationDescriptor
{
public:
    FullLadderConfiguration()
        : afw::ConfigurationDescriptor ("test", makeModulations(), 1)
        , ladderDescriptor ({ true, false, true, true, false, true, LadderFilterMode::LPF24 }, 20.0f, 22000.0f,
                            ladderGroup())
    {
    }

    using afw::ConfigurationDescriptor::createParameterLayout;

    void createParameterLayout (ParameterLayout& layout) override
    {
        addToParameterLayout (&ladderDescriptor, layout, true, ladderDescriptor.groupAttributes);
    }

    afw::synth::LadderFilterDescriptor ladderDescriptor;

private:
    static std::unique_ptr<afw::synth::ModulationsConfiguration> makeModulations()
    {
        juce::OwnedArray<afw::parameters::ProcessorDescriptor> modulators;
        modulators.add (new afw::parameters::ProcessorDescriptor());
        return std::make_unique<afw::synth::ModulationsConfiguration> (
            modulators, std::vector<int>{ 7 }, 1, std::make_unique<afw::synth::MappingMatrixAssignationDescriptor>(), 0,
            afw::synth::SampleAndHoldDescriptor());
    }
};

class FullLadderHost : public tf::ConstantSourcesProcessor
{
public:
    FullLadderHost()
        : tf::ConstantSourcesProcessor ("TestState", std::make_unique<FullLadderConfiguration>(), 7)
        , descriptor (dynamic_cast<FullLadderConfiguration&> (*configuration).ladderDescriptor)
        , unit (valueTreeState, descriptor, {})
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (true);
        unit.prepare (spec);
    }

    void set (const juce::String& id, float plainValue) { ConstantSourcesProcessor::set ("lad" + id, plainValue); }

    // Holds the slider at value through modulation, whatever its own value, which sends the unit down its per-sample
    // path.
    void modulate (ladder::Sliders slider, float value)
    {
        const auto destination = juce::String (descriptor.destinationTable[0][(size_t)slider]);
        valueTreeState.getParameter ("assignationAssign" + destination)->setValueNotifyingHost (1.0f / 8.0f);
        for (const auto* id : { "assignationMin", "assignationMax" })
            valueTreeState.getParameter (id + destination)->setValueNotifyingHost (value);
    }

    void render (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); i += unitBlock)
        {
            const auto n = std::min (unitBlock, buffer.getNumSamples() - i);
            auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t)i, (size_t)n);
            modulationManager.generateModulations (n);
            unit.process (juce::dsp::ProcessContextReplacing<float> (block), 0);
        }
    }

    float runningCutoffHz()
    {
        juce::AudioBuffer<float> buffer (2, 8 * unitBlock);
        buffer.clear();
        render (buffer);
        return unit.getFilterInfo().cutoffHz;
    }

    afw::synth::LadderFilterDescriptor& descriptor;
    Unit unit;
};

float hzOf (float normalised)
{
    return 20.0f * std::pow (1000.0f, normalised);
}
} // namespace

// Tracking moves the normalised cutoff by half the track amount per six octaves of note distance from C1, the same
// whether the cutoff rests or runs per sample (here held there by modulation).
TEST (LadderFilterProcessor, KeyTrackingMovesTheCutoffAlikeRestingAndPerSample)
{
    struct Case
    {
        int note; // -1: never set
        float track;
        float expectedOffset;
    };
    const Case cases[] = { { 60, 1.0f, 0.5f * 24.0f / 72.0f },
                           { -1, 1.0f, -0.5f * 37.0f / 72.0f },
                           { -1, 0.5f, -0.25f * 37.0f / 72.0f },
                           { 36, 1.0f, 0.0f } };

    for (const auto perSample : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message()
                          << "note " << c.note << " track " << c.track << (perSample ? " per sample" : " resting"));
            FullLadderHost host;
            host.set ("Cutoff", perSample ? 0.2f : 0.5f); // modulation holds it at 0.5
            host.set ("Track", c.track);
            if (perSample)
                host.modulate (ladder::cutoff, 0.5f);
            if (c.note >= 0)
                host.unit.setMidiNoteNumber (c.note);
            host.prepareToPlay (48000.0, unitBlock);

            EXPECT_NEAR (host.runningCutoffHz(), hzOf (0.5f + c.expectedOffset),
                         hzOf (0.5f + c.expectedOffset) * 1e-4f);
        }
}

// The drive control's whole travel, resting and modulated, gives a finite, audible output; the top of it drives
// the ladder's saturation harder than the bottom.
TEST (LadderFilterProcessor, DriveOverItsWholeTravelStaysFinite)
{
    std::array<float, 2> rms{};

    for (const auto perSample : { false, true })
        for (const auto drive : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << "drive " << drive << (perSample ? " per sample" : " resting"));
            FullLadderHost host;
            host.set ("Cutoff", 0.6f);
            host.set ("Drive", perSample ? 0.5f : drive); // modulation holds it at drive
            if (perSample)
                host.modulate (ladder::drive, drive);
            host.prepareToPlay (48000.0, unitBlock);

            juce::AudioBuffer<float> buffer (2, 32 * unitBlock);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.8f * std::sin (0.02f * static_cast<float> (i)));
            host.render (buffer);

            bool finite = true;
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                finite = finite && std::isfinite (buffer.getSample (0, i));
            EXPECT_TRUE (finite);

            const auto level = buffer.getRMSLevel (0, buffer.getNumSamples() / 2, buffer.getNumSamples() / 2);
            EXPECT_GT (level, 0.1f);
            if (perSample)
                EXPECT_NEAR (level, rms[drive > 0.5f ? 1 : 0], 1e-3f); // both paths drive alike
            else
                rms[drive > 0.5f ? 1 : 0] = level;
        }

    EXPECT_GT (std::abs (rms[1] - rms[0]), 0.01f);
}
