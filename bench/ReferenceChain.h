#pragma once

#include <juce_dsp/juce_dsp.h>

// The yardstick the product's chain is measured against, built from JUCE alone: 16x oversampling (four stages of
// polyphase IIR half-band filters at maximum quality) around std::tanh on every oversampled sample.
class ReferenceChain
{
public:
    ReferenceChain (int numChannels, int maximumBlockSize);

    void process (juce::dsp::AudioBlock<float> block) noexcept;

private:
    juce::dsp::Oversampling<float> oversampling;
};
