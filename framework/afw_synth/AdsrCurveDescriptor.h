#pragma once

#include "afw_synth/AdsrDescriptor.h"

namespace afw::synth
{
namespace adsr_curves
{
enum Sliders : size_t
{
    attack,
    decay,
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
} // namespace adsr_curves

// The ADSR parameters plus one shape per segment (0 bends towards a fast start, 1 towards a slow start).
class AdsrCurveDescriptor : public AdsrDescriptor
{
public:
    using Sliders = adsr_curves::Sliders;
    using Booleans = adsr_curves::Booleans;
    using Choices = adsr_curves::Choices;

    explicit AdsrCurveDescriptor (const juce::NormalisableRange<float>& timeRange);
    AdsrCurveDescriptor (float maximumAttack, float maximumDecay, float maximumRelease);
    ~AdsrCurveDescriptor() override;

private:
    void addCurves();
};
} // namespace afw::synth
