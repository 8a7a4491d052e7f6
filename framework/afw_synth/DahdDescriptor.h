#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
// The times of an envelope with delay, attack, hold and decay stages, in ms. Parameters only: no generator reads them.
class DahdDescriptor : public parameters::ProcessorDescriptor
{
public:
    // Every time on this range, default 50 ms.
    explicit DahdDescriptor (const juce::NormalisableRange<float>& timeRange);
    ~DahdDescriptor() override;
};
} // namespace afw::synth
