#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
namespace lfo
{
enum Sliders : size_t
{
    rate,
    rateSync,
    phase,
    character
};

enum Booleans : size_t
{
    sync
};

enum Choices : size_t
{
    shape
};
} // namespace lfo

// "Slow", "Smooth", "Clean", "Crisp" or "Clicky" in steps of 0.2; the length is ignored.
juce::String normalisedToCharacterString (float value, int maximumLength);

// The parameters of one LFO: a free rate or a tempo division, a start phase in degrees and a wave shape. The
// character is published for the controls but shapes nothing.
class LfoDescriptor : public parameters::ProcessorDescriptor
{
public:
    using Sliders = lfo::Sliders;
    using Booleans = lfo::Booleans;
    using Choices = lfo::Choices;

    LfoDescriptor();
    ~LfoDescriptor() override;
};
} // namespace afw::synth
