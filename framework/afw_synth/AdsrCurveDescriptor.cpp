/*
 * Extends the four ADSR sliders with three shape sliders. Either constructor lets the base fill
 * indices 0 to 3 first, then addCurves appends 4 to 6, so code using the plain adsr indices still
 * finds the times and the sustain level.
 */
#include "afw_synth/AdsrCurveDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
AdsrCurveDescriptor::AdsrCurveDescriptor (const juce::NormalisableRange<float>& timeRange)
    : AdsrDescriptor (timeRange)
{
    addCurves();
}

AdsrCurveDescriptor::AdsrCurveDescriptor (float maximumAttack, float maximumDecay, float maximumRelease)
    : AdsrDescriptor (maximumAttack, maximumDecay, maximumRelease)
{
    addCurves();
}

AdsrCurveDescriptor::~AdsrCurveDescriptor() = default;

void AdsrCurveDescriptor::addCurves()
{
    using parameters::createPercentageDescriptor;

    identifier = "adsrCurve";
    // Growing from 4 to 7 keeps the sliders the base has made; the shapes land at 4, 5 and 6.
    sliders.resize (7);
    sliders[adsr_curves::attackCurve] =
        createPercentageDescriptor ("adsrAttackCurve", "Att. Shape", "ADSR Attack Curve", 1.0f, false);
    sliders[adsr_curves::decayCurve] =
        createPercentageDescriptor ("adsrDecayCurve", "Dec. Shape", "ADSR Decay Curve", 1.0f, false);
    sliders[adsr_curves::releaseCurve] =
        createPercentageDescriptor ("adsrReleaseCurve", "Rel. Shape", "ADSR Release Curve", 1.0f, false);
}
} // namespace afw::synth
