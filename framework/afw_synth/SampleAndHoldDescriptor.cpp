/*
 * Describes three sliders and one switch that SampleAndHoldProcessor reads by enum index. The
 * switch decides which of the two clock sliders sets the period, while glide applies in both
 * cases.
 */
#include "afw_synth/SampleAndHoldDescriptor.h"

#include "afw_parameters/SliderDescriptorFactories.h"
#include "afw_parameters/SyncDivisions.h"

namespace afw::synth
{
SampleAndHoldDescriptor::SampleAndHoldDescriptor()
{
    // The lists must have their full size before the enum indexes below are used.
    sliders.resize (numSliders);
    booleans.resize (numBooleans);

    sliders[clockRate] = parameters::createFreqDescriptor ("sampleAndHoldClockRate", "rate", "S&H Clock ");

    auto& syncRate = sliders[clockRateSync];
    syncRate.id = "sampleAndHoldClockRateSync";
    syncRate.label = "rate";
    syncRate.name = "S&H Sync Clock";
    // SampleAndHoldProcessor casts this value to an index into the division factors and clamps it
    // to the table, so the default 10 picks factors[10].
    syncRate.range = juce::NormalisableRange<float> (1.0f, 17.0f, 1.0f);
    syncRate.defaultValue = 10.0f;
    syncRate.attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction (parameters::sync_divisions::syncFromValue)
                              .withValueFromStringFunction (parameters::sync_divisions::syncNameToValue);

    sliders[glide] = parameters::createPercentageDescriptor ("glide", "glide", "glide", 0.0f, false);

    auto& syncSwitch = booleans[sync];
    syncSwitch.id = "sampleAndHoldSync";
    syncSwitch.label = "sync";
    syncSwitch.name = "S&H Sync On";
    syncSwitch.defaultValue = true;
}

SampleAndHoldDescriptor::~SampleAndHoldDescriptor() = default;
} // namespace afw::synth
