/*
 * Upsamples a block, bends every oversampled sample with std::tanh and filters the result back
 * down into the same block.
 */
#include "ReferenceChain.h"

#include <cmath>

ReferenceChain::ReferenceChain (int numChannels, int maximumBlockSize)
    : oversampling ((size_t)numChannels, 4, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true)
{
    // Sizes the work buffers up front, so process takes blocks of at most maximumBlockSize
    // samples.
    oversampling.initProcessing ((size_t)maximumBlockSize);
}

void ReferenceChain::process (juce::dsp::AudioBlock<float> block) noexcept
{
    auto up = oversampling.processSamplesUp (block);
    for (size_t channel = 0; channel < up.getNumChannels(); ++channel)
    {
        auto* samples = up.getChannelPointer (channel);
        for (size_t i = 0; i < up.getNumSamples(); ++i)
            samples[i] = std::tanh (samples[i]);
    }
    oversampling.processSamplesDown (block);
}
