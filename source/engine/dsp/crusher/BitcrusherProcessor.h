#pragma once

#include "afw_dsp/Bitcrusher.h"
#include "afw_dsp/SimpleDryWet.h"
#include "afw_dsp/ThreeWayLinkwitzRiley.h"
#include "afw_parameters/ProcessorParametersLite.h"
#include "engine/Config.h"
#include "engine/dsp/crusher/SampleAndHoldContinuous.h"

// The bit-reduction stage: crushes one band of the signal (or all of it) through a companding
// quantiser, lowers its sample rate with a sample-and-hold per channel and mixes the result
// with the unprocessed band; the mix may follow the transient detector.
class BitcrusherProcessor
{
public:
    using Mirror = afw::parameters::ProcessorParametersLite<TorvelConfiguration::Bitcrusher>;

    // The state must belong to an afw::AfwPluginProcessor whose configuration is a
    // TorvelConfiguration.
    explicit BitcrusherProcessor (juce::AudioProcessorValueTreeState& state);
    ~BitcrusherProcessor();

    void prepare (const juce::dsp::ProcessSpec& spec);

    // Audio thread. The detector block holds the transient value of every sample, at least
    // for the context's channels and samples.
    void process (const juce::dsp::ProcessContextReplacing<float>& context,
                  const juce::dsp::AudioBlock<float>& detector);

    // Any thread: the mirror re-reads every parameter (after a state or preset load).
    void forceUpdate() { mirror.forceUpdate(); }

private:
    bool shouldSplit();
    void crush (const juce::dsp::AudioBlock<float>& work, const juce::dsp::AudioBlock<float>& depth);
    void reduceSampleRate (const juce::dsp::AudioBlock<float>& work, const juce::dsp::AudioBlock<float>& rate);

    afw::dsp::ThreeWayLinkwitzRiley<float> splitter;
    afw::dsp::Bitcrusher crusher;
    double crusherGain = 1.0;
    // The depth and rate settings last turned into the crusher's depth and gain and the holds' rate (NaN: none yet).
    float depthSetting = std::numeric_limits<float>::quiet_NaN();
    float rateSetting = std::numeric_limits<float>::quiet_NaN();
    float holdRate = 0.0f;
    juce::OwnedArray<SampleAndHoldContinuous> holds;
    Mirror mirror;
    afw::dsp::SimpleDryWet<float> depthMixer;
    juce::AudioBuffer<float> depthAmount;
    // The band before processing, the dry side of the output mix.
    juce::AudioBuffer<float> dryBand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitcrusherProcessor)
};
