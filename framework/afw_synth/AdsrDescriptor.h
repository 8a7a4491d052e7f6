#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
namespace adsr
{
enum Sliders : size_t
{
    attack,
    decay,
    sustain,
    release
};

enum Booleans : size_t
{
};

enum Choices : size_t
{
};
} // namespace adsr

// The parameters of a linear ADSR envelope: three times in ms and a sustain level.
class AdsrDescriptor : public parameters::ProcessorDescriptor
{
public:
    using Sliders = adsr::Sliders;
    using Booleans = adsr::Booleans;
    using Choices = adsr::Choices;

    // Every time on this range, default 50 ms.
    explicit AdsrDescriptor (const juce::NormalisableRange<float>& timeRange);
    // Attack from 0.1 ms, decay from 10 ms, release from 1 ms, up to the given maxima; defaults 100 ms where the
    // range allows.
    AdsrDescriptor (float maximumAttack, float maximumDecay, float maximumRelease);
    ~AdsrDescriptor() override;
};
} // namespace afw::synth
