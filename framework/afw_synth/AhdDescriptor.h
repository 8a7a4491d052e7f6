#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// The times of an envelope with attack, hold and decay stages, in ms. Parameters only: no generator reads them.
class AhdDescriptor : public parameters::ProcessorDescriptor
{
public:
    // Every time on this range, default 50 ms.
    explicit AhdDescriptor (const juce::NormalisableRange<float>& timeRange);
    ~AhdDescriptor() override;
};
} // namespace afw::synth
