/*
 * Builds the parameter table of the looping envelope. Each slider is stored under its enumerator,
 * and LoopeyProcessor reads with the same enumerators, so the slots stay matched whatever order
 * the assignments run in.
 */
#include "afw_synth/LoopeyDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
LoopeyDescriptor::LoopeyDescriptor (float maximumLength, float maximumLoop, float)
{
    using namespace loopey_envelope;
    using parameters::createMsDescriptor;
    using parameters::createPercentageDescriptor;

    identifier = "loopey";
    // Covers length (0) to releaseCurve (7). The enum has no closing count, so a new enumerator
    // needs this number raised too, or its assignment would write past the end.
    sliders.resize (8);

    sliders[length] = createMsDescriptor ("loopeyTime", "time", "Env. Length", 50.0f, maximumLength);
    sliders[loop] = createMsDescriptor ("loopeyLoop", "loop", "Env. Loop", 1.0f, maximumLoop);
    sliders[tilt] = createPercentageDescriptor ("loopeyTilt", "tilt", "Env. Tilt", 0.5f, false);
    sliders[sustain] = createPercentageDescriptor ("loopeySustain", "sustain", "Env. Sustain ", 1.0f, false);
    sliders[release] = createMsDescriptor ("loopeyRelease", "release", "Env. Release ", 1.0f, 5000.0f);
    sliders[attackCurve] =
        createPercentageDescriptor ("loopeyAttackCurve", "Att. Shape", "Env. Attack Curve", 1.0f, false);
    sliders[decayCurve] =
        createPercentageDescriptor ("loopeyDecayCurve", "Dec. Shape", "Env. Decay Curve", 1.0f, false);
    sliders[releaseCurve] =
        createPercentageDescriptor ("loopeyReleaseCurve", "Rel. Shape", "Env. Release Curve", 1.0f, false);
}

LoopeyDescriptor::~LoopeyDescriptor() = default;
} // namespace afw::synth
