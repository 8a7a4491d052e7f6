/*
 * Turns on/off, choice and slider descriptors into JUCE parameters with descriptorToParameter and
 * checks which descriptor settings come through. Each test fills a descriptor, converts it, then
 * reads the result back. The on/off and choice tests also go through the AudioProcessorParameter
 * base, since their JUCE classes keep the text conversions private, and feed text in to see which
 * normalised value comes out.
 */
#include "afw_parameters/DescriptorToParameter.h"
#include "afw_parameters/SliderDescriptorFactories.h"

#include <gtest/gtest.h>

using namespace afw::parameters;

TEST (DescriptorToParameter, OnOffParameterReadsOnInAnyCaseAndEverythingElseAsOff)
{
    BooleanDescriptor descriptor;
    descriptor.id = "switch";
    descriptor.name = "Switch";
    descriptor.defaultValue = true;
    // Label and automation flag travel in one attributes object, yet only the flag is expected to
    // survive: the label reads back empty below.
    descriptor.attributes = juce::AudioParameterBoolAttributes().withLabel ("ignored").withAutomatable (false);

    const auto parameter = descriptorToParameter (descriptor);
    const juce::AudioProcessorParameter& asHostSeesIt = *parameter;

    EXPECT_EQ (parameter->getParameterID(), "switch");
    EXPECT_EQ (parameter->getVersionHint(), 1);
    EXPECT_TRUE (parameter->get());
    EXPECT_FALSE (parameter->isAutomatable());
    EXPECT_EQ (parameter->getLabel(), "");
    EXPECT_EQ (asHostSeesIt.getText (1.0f, 10), "On");
    EXPECT_EQ (asHostSeesIt.getText (0.0f, 10), "Off");

    // Only the word itself counts, whatever its case. Surrounding space isn't trimmed, so " on"
    // reads as off, and so do "1" and "yes".
    for (const auto& [text, expected] : std::initializer_list<std::pair<const char*, float>>{ { "On", 1.0f },
                                                                                              { "on", 1.0f },
                                                                                              { "ON", 1.0f },
                                                                                              { "Off", 0.0f },
                                                                                              { "1", 0.0f },
                                                                                              { "yes", 0.0f },
                                                                                              { " on", 0.0f },
                                                                                              { "", 0.0f } })
        EXPECT_EQ (asHostSeesIt.getValueForText (text), expected) << text;
}

TEST (DescriptorToParameter, ChoiceParameterReadsItsChoicesCaseSensitivelyElseTheFirst)
{
    ComboBoxDescriptor descriptor;
    descriptor.id = "shape";
    descriptor.name = "Shape";
    descriptor.choices = { "Sine", "Saw", "Square" };
    descriptor.defaultIndex = 2;
    descriptor.attributes = juce::AudioParameterChoiceAttributes().withLabel ("form");

    const auto parameter = descriptorToParameter (descriptor);
    const juce::AudioProcessorParameter& asHostSeesIt = *parameter;

    // The conversions hold their own copy of the choices.
    descriptor.choices.clear();

    EXPECT_EQ (parameter->getIndex(), 2);
    EXPECT_EQ (parameter->getLabel(), "form");
    EXPECT_EQ (parameter->getCurrentValueAsText(), "Square");

    // getValueForText gives a normalised value, so convertFrom0to1 brings it back to an index:
    // with three choices "Saw" is 0.5, which becomes 1. Text that matches no choice exactly, "saw"
    // and the empty string included, falls back to index 0.
    for (const auto& [text, index] : std::initializer_list<std::pair<const char*, int>>{
             { "Sine", 0 }, { "Saw", 1 }, { "Square", 2 }, { "saw", 0 }, { "Triangle", 0 }, { "", 0 } })
        EXPECT_EQ (parameter->convertFrom0to1 (asHostSeesIt.getValueForText (text)), static_cast<float> (index))
            << text;
}

TEST (DescriptorToParameter, SliderKeepsRangeDefaultAndAttributes)
{
    auto descriptor = createDbDescriptor ("gain", "Gain", "Output Gain", -24.0f, 12.0f, -6.0f);
    // withAutomatable returns a changed copy, so the result is assigned back; building on the
    // factory's attributes keeps the "db" label checked at the end.
    descriptor.attributes = descriptor.attributes.withAutomatable (false);

    const auto parameter = descriptorToParameter (descriptor);

    EXPECT_EQ (parameter->getParameterID(), "gain");
    // The name the host gets is the factory's third argument, not the second; 100 is the maximum
    // length.
    EXPECT_EQ (parameter->getName (100), "Output Gain");
    EXPECT_EQ (parameter->range.start, -24.0f);
    EXPECT_EQ (parameter->range.end, 12.0f);
    EXPECT_FLOAT_EQ (parameter->get(), -6.0f);
    EXPECT_FALSE (parameter->isAutomatable());
    EXPECT_EQ (parameter->getLabel(), "db");
}
