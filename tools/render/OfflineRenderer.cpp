#include "OfflineRenderer.h"

#include "ToolArguments.h"
#include "engine/PluginProcessor.h"

namespace
{
// Texts that differ only in case and blanks: "-6.0 db" is "-6.0dB".
bool sameText (const juce::String& a, const juce::String& b)
{
    return a.removeCharacters (" \t").equalsIgnoreCase (b.removeCharacters (" \t"));
}

// The text a host shows for a value: the parameter's text and its unit ("12.0 db").
juce::String shown (const juce::RangedAudioParameter& parameter, float normalised)
{
    return (parameter.getText (normalised, 0) + " " + parameter.getLabel()).trim();
}

// A text's leading number, the decimals it is given with, and what follows it: "12.0 db" gives 12, 1 and "db".
struct LeadingNumber
{
    double number = 0.0;
    int decimals = 0;
    juce::String unit;
};

std::optional<LeadingNumber> readLeadingNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto end = trimmed.getCharPointer();
    if (*end == '+' || *end == '-')
        ++end;
    auto digits = 0, decimals = 0;
    for (; end.isDigit(); ++end)
        ++digits;
    if (*end == '.')
        for (++end; end.isDigit(); ++end)
            ++decimals;
    if (digits + decimals == 0)
        return std::nullopt;
    const juce::String number (trimmed.getCharPointer(), end);
    return LeadingNumber{ number.getDoubleValue(), decimals, juce::String (end).trim() };
}

// Whether the parameter shows its values in the unit: "ms" and "s" for a time, "hz" and "khz" for a frequency.
bool showsUnit (const juce::RangedAudioParameter& parameter, const juce::String& unit)
{
    for (const auto at : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        if (const auto number = readLeadingNumber (shown (parameter, at)); number && sameText (number->unit, unit))
            return true;
    return false;
}

// The parameters read a display text by its leading number ("-6 db", "1.5 s"), clamped to the range. A text that
// reads at an end must show as that end does, the same number to the shown precision in the same unit, or it lies
// beyond the range.
bool readsWithinRange (const juce::RangedAudioParameter& parameter, const LeadingNumber& given, float normalised)
{
    if (normalised > 0.0f && normalised < 1.0f)
        return true;
    const auto end = readLeadingNumber (shown (parameter, normalised));
    return end && sameText (given.unit, end->unit) &&
           std::abs (given.number - end->number) <= 0.5 * std::pow (10.0, -end->decimals) + 1.0e-9;
}

bool onStep (const juce::NormalisableRange<float>& range, float value)
{
    const auto tolerance = juce::jmax (0.01f * range.interval, 1.0e-6f * std::abs (value));
    return range.interval <= 0.0f || std::abs (range.snapToLegalValue (value) - value) <= tolerance;
}

// What the parameter takes, for the message that refuses a value.
juce::String describe (const juce::RangedAudioParameter& parameter)
{
    const auto& id = parameter.getParameterID();
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return id + " takes one of " + choice->choices.joinIntoString (", ") + ", or its index from 0 to " +
               juce::String (choice->choices.size() - 1);
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return id + " takes On or Off, or 1 or 0";
    const auto& range = parameter.getNormalisableRange();
    return id + " takes " + ToolArguments::show (range.start) + " to " + ToolArguments::show (range.end) +
           (range.interval > 0.0f ? " in steps of " + ToolArguments::show (range.interval) : juce::String()) +
           " in its own units, or a display text from \"" + shown (parameter, 0.0f) + "\" to \"" +
           shown (parameter, 1.0f) + "\"";
}
} // namespace

OfflineRenderer::OfflineRenderer()
    : processor (createPluginAudioProcessor())
{
}

juce::Result OfflineRenderer::setParameter (const juce::String& id, const juce::String& value)
{
    for (auto* p : processor->getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr || parameter->getParameterID() != id)
            continue;

        if (const auto number = ToolArguments::readNumber (value))
        {
            const auto& range = parameter->getNormalisableRange();
            if (*number < range.start || *number > range.end)
                return juce::Result::fail ("out of range; " + describe (*parameter));
            if (!onStep (range, (float)*number))
                return juce::Result::fail ("between two steps; " + describe (*parameter));
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float)*number));
            return juce::Result::ok();
        }

        // A display text: one the parameter shows (a choice, "off", a sync division), or a number in a unit it shows.
        const auto normalised = parameter->getValueForText (value);
        if (!sameText (value, shown (*parameter, normalised)))
        {
            const auto given = readLeadingNumber (value);
            if (!given || !showsUnit (*parameter, given->unit))
                return juce::Result::fail ("neither a number nor a text it shows; " + describe (*parameter));
            if (!readsWithinRange (*parameter, *given, normalised))
                return juce::Result::fail ("out of range; " + describe (*parameter));
        }
        parameter->setValueNotifyingHost (normalised);
        return juce::Result::ok();
    }
    return juce::Result::fail ("no parameter has the ID " + id);
}

juce::Result OfflineRenderer::loadState (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.existsAsFile() || !file.loadFileAsData (data))
        return juce::Result::fail ("cannot read " + file.getFullPathName());

    if (!dynamic_cast<PluginAudioProcessor&> (*processor).takeState (data.getData(), static_cast<int> (data.getSize())))
        return juce::Result::fail (file.getFullPathName() + " holds no state of this plug-in");
    return juce::Result::ok();
}

bool OfflineRenderer::saveState (const juce::File& file)
{
    juce::MemoryBlock data;
    processor->getStateInformation (data);
    return file.replaceWithData (data.getData(), data.getSize());
}

bool OfflineRenderer::render (juce::AudioBuffer<float>& audio, double sampleRate, int blockSize)
{
    const auto channels = audio.getNumChannels();
    if (channels < 1 || channels > 2 || blockSize < 1 || sampleRate <= 0.0)
        return false;

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (!processor->setBusesLayout (layout))
        return false;

    processor->setNonRealtime (true);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start, length);
        processor->processBlock (block, midi);
    }

    processor->releaseResources();
    return true;
}
