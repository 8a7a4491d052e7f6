#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// Parameters of the sample-and-hold stages: a free or tempo-synced clock and a glide between held values.
class SampleAndHoldDescriptor : public parameters::ProcessorDescriptor
{
public:
    enum Sliders : size_t
    {
        clockRate,
        clockRateSync,
        glide,
        numSliders
    };

    enum Booleans : size_t
    {
        sync,
        numBooleans
    };

    SampleAndHoldDescriptor();
    ~SampleAndHoldDescriptor() override;
};
} // namespace afw::synth
