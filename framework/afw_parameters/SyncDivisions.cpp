/*
 * Builds the tables that turn a division index into a name or a length, and the functions that
 * convert between index and text. An index means the same length in both name tables, so one table
 * of factors serves them: index 18 is "1/1" in one, "1 bars" in the other, and 4 quarter notes.
 * The two sets of display attributes differ in how they show an index but share the function that
 * reads typed text.
 */
#include "afw_parameters/SyncDivisions.h"

#include "afw_parameters/ValueTexts.h"

namespace afw::parameters::sync_divisions
{
namespace
{
juce::StringArray makeNames()
{
    juce::StringArray result;

    for (auto denominator : { 64, 32, 16, 8, 4, 2 })
        for (auto suffix : { " t", "", " d" })
            result.add ("1/" + juce::String (denominator) + suffix);

    for (int bars = 1; bars <= 16; ++bars)
        result.add (juce::String (bars) + "/1");

    return result;
}

juce::StringArray makeNamesWithBars()
{
    juce::StringArray result;
    result.addArray (names, 0, 18);
    result.addArray ({ "1 bars", "2 bars", "3 bars", "4 bar" });
    return result;
}

// A plain 1/n lasts 4/n quarter notes, its triplet two thirds and its dotted form one and a half of that;
// n/1 lasts n bars of four.
std::vector<float> makeFactors()
{
    std::vector<float> result;

    // These loops must run in the order of makeNames, because one index addresses both tables.
    // Index 11, "1/8 d", gives 4 / 8 * 1.5 = 0.75.
    for (auto denominator : { 64, 32, 16, 8, 4, 2 })
    {
        const auto plain = 4.0 / denominator;

        for (auto scale : { 2.0 / 3.0, 1.0, 1.5 })
            result.push_back (static_cast<float> (plain * scale));
    }

    for (int bars = 1; bars <= 16; ++bars)
        result.push_back (static_cast<float> (4 * bars));

    return result;
}

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t").toLowerCase();
}

juce::String nameAt (const juce::StringArray& table, float value)
{
    const auto index = static_cast<int> (value);
    jassert (juce::isPositiveAndBelow (index, table.size()));
    return table[index];
}
} // namespace

// The order of these definitions matters: namesWithBars copies the first 18 entries of names, and
// sync_range takes its upper end, 33, from the size of names.
const juce::StringArray names = makeNames();
const juce::StringArray namesWithBars = makeNamesWithBars();
const juce::NormalisableRange<float> sync_range{ 0.0f, static_cast<float> (names.size() - 1), 1.0f };
const std::vector<float> factors = makeFactors();

juce::String syncFromValue (float value, int)
{
    return nameAt (names, value);
}

juce::String syncFromValueWithBars (float value, int)
{
    return nameAt (namesWithBars, value);
}

float syncNameToValue (const juce::String& text)
{
    const auto typed = withoutSpaces (text);

    // With spaces and case removed on both sides, "1/8D" finds "1/8 d" at 11. "2 bars" is only in
    // the second table and gives 19, the index of "2/1" in the first.
    for (auto* table : { &names, &namesWithBars })
        for (int i = 0; i < table->size(); ++i)
            if (withoutSpaces ((*table)[i]) == typed)
                return static_cast<float> (i);

    return string2value (text);
}

const juce::AudioParameterFloatAttributes sSyncDisplayParameters =
    createAttributes (syncFromValue, syncNameToValue, {});
const juce::AudioParameterFloatAttributes sSyncDisplayParametersWithBars =
    createAttributes (syncFromValueWithBars, syncNameToValue, {});
} // namespace afw::parameters::sync_divisions
