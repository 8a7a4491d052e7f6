/*
 * Builds the parameters of a four-part envelope. Both constructors first run setUp, which sizes
 * the list and fills in sustain, then put their time sliders into the remaining places. They
 * differ only in whether the times share one range or have limits of their own.
 */
#include "afw_synth/AdsrDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"

namespace afw::synth
{
namespace
{
// The sustain slider both constructors share; the times are set by the caller.
void setUp (parameters::ProcessorDescriptor& descriptor)
{
    descriptor.identifier = "adsr";
    // The size must be set before anything is indexed: attack, decay, sustain and release take 0
    // to 3.
    descriptor.sliders.resize (4);
    descriptor.sliders[adsr::sustain] =
        parameters::createPercentageDescriptor ("adsrSustain", "sustain", "ADSR Sustain ", 1.0f, false);
}
} // namespace

AdsrDescriptor::AdsrDescriptor (const juce::NormalisableRange<float>& timeRange)
{
    setUp (*this);
    sliders[adsr::attack] = parameters::createMsDescriptor ("adsrAttack", "attack", "ADSR Attack ", timeRange);
    sliders[adsr::decay] = parameters::createMsDescriptor ("adsrDecay", "decay", "ADSR Decay ", timeRange);
    sliders[adsr::release] = parameters::createMsDescriptor ("adsrRelease", "release", "ADSR Release ", timeRange);
}

AdsrDescriptor::AdsrDescriptor (float maximumAttack, float maximumDecay, float maximumRelease)
{
    setUp (*this);
    // Limits are in ms, so a maximumAttack of 2000 spans 0.1 ms to 2 s.
    sliders[adsr::attack] =
        parameters::createMsDescriptor ("adsrAttack", "attack", "ADSR Attack ", 0.1f, maximumAttack);
    sliders[adsr::decay] = parameters::createMsDescriptor ("adsrDecay", "decay", "ADSR Decay ", 10.0f, maximumDecay);
    sliders[adsr::release] =
        parameters::createMsDescriptor ("adsrRelease", "release", "ADSR Release ", 1.0f, maximumRelease);
}

AdsrDescriptor::~AdsrDescriptor() = default;
} // namespace afw::synth
