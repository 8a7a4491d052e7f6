#pragma once

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/ModulationsConfiguration.h"
#include "afw_synth/ModulatorInterface.h"
#include "engine/Config.h"
#include "engine/FollowerProcessor.h"

#include <array>
#include <vector>

// The product's modulator: sources 0 to 5 are the hexagon's six channel values, ramped per sample; source 6 is the
// sidechain follower. The processor fills the sidechain input and the block length before the modulation manager
// generates a block, and reads the follower level afterwards for its meter.
class TorvelProcessor : public afw::synth::ModulatorInterface
{
public:
    // Buffers 0 to 6 are the sources; buffer 6 holds the sidechain input until generate turns it into the follower
    // output. Buffer 7 holds the follower level in dB (plus the gain, before the threshold).
    static constexpr int followerSource = TorvelConfiguration::numModulationSources - 1;
    static constexpr int followerLevelBuffer = followerSource + 1;

    // The state must belong to a processor built on a TorvelConfiguration.
    TorvelProcessor (juce::AudioProcessorValueTreeState& state,
                     const afw::synth::ModulationsConfiguration& modulationsConfiguration);
    ~TorvelProcessor() override;

    juce::dsp::AudioBlock<float> getModulationBlock (int source, int numSamples, int startSample) override;
    void generate (int numSamples) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void trigger() override {}
    void stop() override {}
    void reset() override {}

    // Message thread: brings the follower's cached parameters in line with the state (after a state or preset load).
    void forceUpdate();

    // Audio thread, before generate: where the processor copies the first channel of its block.
    juce::AudioBuffer<float>& getSidechainInput() { return sourceBuffers[(size_t)followerSource]; }
    // Audio thread, after generate.
    const juce::AudioBuffer<float>& getFollowerLevel() const { return sourceBuffers[(size_t)followerLevelBuffer]; }

    juce::int64 blockLength = 0;
    std::vector<juce::AudioBuffer<float>> sourceBuffers;
    // Never modulated themselves: built without a modulation manager. The mirror gives the parameters and their
    // changed flags; the ramps are this processor's own, and the mirror's stay unprepared.
    afw::parameters::ProcessorParameters<TorvelConfiguration::Torvel> channels;
    FollowerProcessor follower;

private:
    // A channel's linear ramp towards its parameter, with the mirrors' ramp behaviour (a new target starts a ramp of
    // the full length from the current value; the same target leaves a running ramp alone; unprepared, it jumps).
    // Each value is computed from the ramp's start instead of summed sample by sample, so a block fills in vector
    // steps and rounding does not build up along the ramp.
    struct ChannelRamp
    {
        void reset (int newRampLength) noexcept;
        void setTarget (float newTarget) noexcept;
        // Writes the next numSamples values, or only moves on when destination is null.
        void fill (float* destination, int numSamples) noexcept;

        float origin = 0.0f, step = 0.0f, target = 0.0f;
        int taken = 0, remaining = 0, rampLength = 0;
    };

    std::array<ChannelRamp, torvel::numSliders> ramps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelProcessor)
};
