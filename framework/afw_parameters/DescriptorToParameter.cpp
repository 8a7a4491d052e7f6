/*
 * Turns descriptor records into host parameters through three overloads, so a caller looping over
 * a mixed set of records gets the matching parameter class from the record's type. All three build
 * their ID through one helper. The slider passes its attributes on, the choice extends them, and
 * the on/off overload builds new ones.
 */
#include "afw_parameters/DescriptorToParameter.h"

namespace afw::parameters
{
namespace
{
juce::ParameterID makeParameterID (const juce::String& id)
{
    return { id, 1 };
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> descriptorToParameter (const SliderDescriptor<float>& descriptor)
{
    return std::make_unique<juce::AudioParameterFloat> (makeParameterID (descriptor.id), descriptor.name,
                                                        descriptor.range, descriptor.defaultValue,
                                                        descriptor.attributes);
}

std::unique_ptr<juce::AudioParameterBool> descriptorToParameter (const BooleanDescriptor& descriptor)
{
    // Only this flag is carried over: the attributes below start from defaults, so anything else
    // set on the descriptor's attributes does not reach the parameter.
    const auto automatable = descriptor.attributes.getAudioProcessorParameterWithIDAttributes().getAutomatable();
    const auto attributes =
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([] (bool value, int) { return juce::String (value ? "On" : "Off"); })
            .withValueFromStringFunction ([] (const juce::String& text) { return text.equalsIgnoreCase ("On"); })
            .withAutomatable (automatable);

    return std::make_unique<juce::AudioParameterBool> (makeParameterID (descriptor.id), descriptor.name,
                                                       descriptor.defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterChoice> descriptorToParameter (const ComboBoxDescriptor& descriptor)
{
    // Each conversion holds its own copy of the choices; an index outside them reads as an empty text.
    const auto& choices = descriptor.choices;
    // Captured by value because the host can call these functions after the descriptor is gone.
    // For choices A and B, the text "B" gives 1, while "C" gives -1 from indexOf, which jmax
    // raises to 0.
    const auto attributes =
        descriptor.attributes.withStringFromValueFunction ([choices] (int index, int) { return choices[index]; })
            .withValueFromStringFunction ([choices] (const juce::String& text)
                                          { return juce::jmax (0, choices.indexOf (text)); });

    return std::make_unique<juce::AudioParameterChoice> (makeParameterID (descriptor.id), descriptor.name,
                                                         descriptor.choices, descriptor.defaultIndex, attributes);
}
} // namespace afw::parameters
