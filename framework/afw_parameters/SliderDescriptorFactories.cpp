/*
 * Builds slider records by starting each from one that carries only the texts, then overwriting
 * its range, default value and display attributes. The percentage, millisecond and decibel
 * factories finish by marking 0 as the greyed-out value, while the frequency factory leaves
 * greying out switched off. Records are returned by value, and no state is kept between calls.
 */
#include "afw_parameters/SliderDescriptorFactories.h"

#include "afw_parameters/DisplayAttributes.h"

namespace afw::parameters
{
namespace
{
// The text carries its own unit, hence the empty label: 1500 shows as "1.50 s", and typing "1.5 s"
// gives 1500 back.
juce::AudioParameterFloatAttributes millisecondAttributes()
{
    return createAttributes (millisecondsToString, millisecondsString2value, {});
}

void greyOutAtZero (SliderDescriptor<float>& descriptor)
{
    descriptor.greyOut = true;
    descriptor.greyOutValue = 0.0f;
}
} // namespace

SliderDescriptor<float> makeNamedSliderDescriptor (juce::String id, juce::String label, juce::String name)
{
    // Both fallbacks copy the ID, so they have to run before it is moved into the record.
    if (label.isEmpty())
        label = id;

    if (name.isEmpty())
        name = id;

    SliderDescriptor<float> descriptor;
    descriptor.id = std::move (id);
    descriptor.label = std::move (label);
    descriptor.name = std::move (name);
    return descriptor;
}

SliderDescriptor<float> createPercentageDescriptor (juce::String id, juce::String label, juce::String name,
                                                    float defaultValue, bool bipolar)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    descriptor.range = bipolar ? sBipolarNormalisedRange : sNormalisedRange;
    descriptor.defaultValue = defaultValue;
    descriptor.attributes = sPercentageDisplayParams;
    greyOutAtZero (descriptor);
    return descriptor;
}

SliderDescriptor<float> createMsDescriptor (juce::String id, juce::String label, juce::String name,
                                            const juce::NormalisableRange<float>& range)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    descriptor.range = range;
    // This default is fixed, so the range passed in has to include 50.
    descriptor.defaultValue = 50.0f;
    descriptor.attributes = millisecondAttributes();
    greyOutAtZero (descriptor);
    return descriptor;
}

SliderDescriptor<float> createMsDescriptor (juce::String id, juce::String label, juce::String name, float minimum,
                                            float maximum, float defaultValue)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    // Interval 0 means no snapping. With skew 0.5 the value grows with the square of the slider
    // position: on 0 to 2000 ms, half travel gives 0.25 * 2000 = 500 ms.
    descriptor.range = juce::NormalisableRange<float> (minimum, maximum, 0.0f, 0.5f, false);

    if (minimum > defaultValue)
        defaultValue = minimum;
    else if (maximum < defaultValue)
        defaultValue = maximum;

    descriptor.defaultValue = defaultValue;
    descriptor.attributes = millisecondAttributes();
    greyOutAtZero (descriptor);
    return descriptor;
}

SliderDescriptor<float> createFreqDescriptor (juce::String id, juce::String label, juce::String name)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    descriptor.range = makeFrequencyRange (0.1f, 20.0f);
    descriptor.defaultValue = 1.0f;
    descriptor.attributes = sHzDisplayParams;
    return descriptor;
}

SliderDescriptor<float> createDbDescriptor (juce::String id, juce::String label, juce::String name, float minimum,
                                            float maximum, float defaultValue)
{
    auto descriptor = makeNamedSliderDescriptor (std::move (id), std::move (label), std::move (name));
    descriptor.range = juce::NormalisableRange<float> (minimum, maximum, 0.1f, 1.0f);
    // Stored as given, without the limiting done for milliseconds, so the caller has to pass a
    // value between minimum and maximum.
    descriptor.defaultValue = defaultValue;
    descriptor.attributes = sDbDisplayParams;
    greyOutAtZero (descriptor);
    return descriptor;
}
} // namespace afw::parameters
