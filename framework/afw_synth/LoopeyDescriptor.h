#pragma once

#include "afw_parameters/ProcessorDescriptor.h"

namespace afw::synth
{
namespace loopey_envelope
{
enum Sliders : size_t
{
    length,
    loop,
    tilt,
    sustain,
    release,
    attackCurve,
    decayCurve,
    releaseCurve
};

enum Booleans : size_t
{
};

enum Choices : size_t
{
};
} // namespace loopey_envelope

// The parameters of the looping envelope: a length, a loop time, the share of each cycle spent rising (tilt), a
// sustain level, a release time and one shape per segment.
class LoopeyDescriptor : public parameters::ProcessorDescriptor
{
public:
    using Sliders = loopey_envelope::Sliders;
    using Booleans = loopey_envelope::Booleans;
    using Choices = loopey_envelope::Choices;

    // The maxima in ms; the third value is accepted and unused.
    LoopeyDescriptor (float maximumLength, float maximumLoop, float unused);
    ~LoopeyDescriptor() override;
};
} // namespace afw::synth
