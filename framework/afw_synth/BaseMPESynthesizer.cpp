/*
 * Turns on voice stealing, which juce::MPESynthesiser leaves off by default.
 */
#include "afw_synth/BaseMPESynthesizer.h"

namespace afw::synth
{
BaseMPESynthesizer::BaseMPESynthesizer()
{
    setVoiceStealingEnabled (true);
}

BaseMPESynthesizer::~BaseMPESynthesizer() = default;
} // namespace afw::synth
