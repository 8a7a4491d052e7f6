/*
 * Pins down the texts shown for parameter values and the values read back from typed text. Most
 * tests hold a table of cases, each with a converter or attribute set, an input and the expected
 * result, and run it in one loop. Texts are compared exactly and read values within a tolerance; a
 * round-trip test joins both directions. The last test checks the sync division tables by index,
 * since the index of a division is its parameter value.
 */
#include "afw_parameters/ValueTexts.h"
#include "afw_parameters/DisplayAttributes.h"
#include "afw_parameters/SyncDivisions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace afw::parameters;

namespace
{
// Calls the function stored in the attributes, as a JUCE parameter does, so the wiring of a set is
// tested along with its converter. The 100 is the maximum text length, well above the texts
// expected here.
juce::String textOf (const juce::AudioParameterFloatAttributes& attributes, float value)
{
    return attributes.getStringFromValueFunction() (value, 100);
}

float valueOf (const juce::AudioParameterFloatAttributes& attributes, const juce::String& text)
{
    return attributes.getValueFromStringFunction() (text);
}

// The label sits in the nested base attributes that JUCE shares between parameter types, not in
// the float attributes themselves.
juce::String labelOf (const juce::AudioParameterFloatAttributes& attributes)
{
    return attributes.getAudioProcessorParameterWithIDAttributes().getLabel();
}
} // namespace

TEST (ValueTexts, ShowExactTexts)
{
    struct Case
    {
        const char* converter;
        StringFromValue toText;
        float value;
        const char* expected;
    };

    // The rows fix the edges. Exactly 1 reads "100" while 0.9999 rounds to "100.0"; whole numbers
    // round halves to even, so 2.5 gives "2" and 3.5 gives "4". Frequencies change to khz at 1000
    // and lose their decimal at 20000, so 19999 still reads "20.0 khz". The 20..20k mapping is
    // logarithmic: 0.5 gives the geometric mean, the root of 20 * 20000, about 632 Hz. A sync
    // value drops its fraction, so 13.9 is division 13.
    const std::vector<Case> cases{
        { "percentage", value2PercentageString<1>, 1.0f, "100" },
        { "percentage", value2PercentageString<1>, 0.5f, "50.0" },
        { "percentage", value2PercentageString<1>, 0.9999f, "100.0" },
        { "percentage", value2PercentageString<1>, -1.0f, "-100.0" },
        { "percentage", value2PercentageString<1>, 0.0f, "0.0" },
        { "one decimal", value2string<1, 0>, 0.0f, "0" },
        { "one decimal", value2string<1, 0>, -0.0f, "0" },
        { "one decimal", value2string<1, 0>, 12.34f, "12.3" },
        { "one decimal", value2string<1, 0>, -3.0f, "-3.0" },
        { "one decimal", value2string<1, 0>, -12.5f, "-12.5" },
        { "whole", value2string<0, 0>, 2.5f, "2" },
        { "whole", value2string<0, 0>, 3.5f, "4" },
        { "whole", value2string<0, 0>, 440.4f, "440" },
        { "whole", value2string<0, 0>, -2.6f, "-3" },
        { "ms", millisecondsToString, 0.0f, "0 ms" },
        { "ms", millisecondsToString, 50.0f, "50 ms" },
        { "ms", millisecondsToString, 999.4f, "999 ms" },
        { "ms", millisecondsToString, 999.6f, "1000 ms" }, // unit chosen before rounding
        { "ms", millisecondsToString, 1000.0f, "1.00 s" },
        { "ms", millisecondsToString, 1500.0f, "1.50 s" },
        { "ms", millisecondsToString, 10000.0f, "10.00 s" },
        { "hz", freqToString, 20.0f, "20 hz" },
        { "hz", freqToString, 999.4f, "999 hz" },
        { "hz", freqToString, 1000.0f, "1.0 khz" },
        { "hz", freqToString, 1234.0f, "1.2 khz" },
        { "hz", freqToString, 19999.0f, "20.0 khz" },
        { "hz", freqToString, 20000.0f, "20 khz" },
        { "hz", freqToString, 22000.0f, "22 khz" },
        { "20..20k", normalisedToHzString<20, 20000>, 0.0f, "20 hz" },
        { "20..20k", normalisedToHzString<20, 20000>, 0.5f, "632 hz" },
        { "20..20k", normalisedToHzString<20, 20000>, -0.5f, "20 hz" },
        { "20..22k", normalisedToHzString<20, 22000>, 0.0f, "20 hz" },
        { "sync", sync_divisions::syncFromValue, 0.0f, "1/64 t" },
        { "sync", sync_divisions::syncFromValue, 13.9f, "1/4" },
        { "sync", sync_divisions::syncFromValue, 33.0f, "16/1" },
        { "sync bars", sync_divisions::syncFromValueWithBars, 17.0f, "1/2 d" },
        { "sync bars", sync_divisions::syncFromValueWithBars, 18.0f, "1 bars" },
        { "sync bars", sync_divisions::syncFromValueWithBars, 21.0f, "4 bar" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.toText (c.value, 100), juce::String (c.expected)) << c.converter << " of " << c.value;
}

TEST (ValueTexts, NormalisedFrequenciesAreLimitedToTheirRange)
{
    // Single-precision mapping lands a hair under 20 kHz at the top (as the filters see it), so it reads "20.0 khz".
    EXPECT_EQ ((normalisedToHzString<20, 20000> (1.0f, 0)), "20.0 khz");
    // Input above 1 is held at the top of the range. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the template brackets.
    EXPECT_EQ ((normalisedToHzString<20, 20000> (1.5f, 0)), (normalisedToHzString<20, 20000> (1.0f, 0)));
    // The range itself reaches its top within 0.01 Hz, so the text "20.0 khz" comes from a tiny
    // shortfall just below the 20000 switch.
    EXPECT_NEAR ((sharedFrequencyRange<20, 20000>().convertFrom0to1 (1.0f)), 20000.0f, 0.01f);
    // The 22 kHz top lies well above that switch, so a rounding error cannot bring the decimal
    // back.
    EXPECT_EQ ((normalisedToHzString<20, 22000> (1.0f, 0)), "22 khz");
}

TEST (ValueTexts, SharedAttributeSetsCarryTheirUnits)
{
    struct Case
    {
        const char* name;
        // Held by reference, so a row must name an object that outlives the table; a temporary
        // would dangle.
        const juce::AudioParameterFloatAttributes& attributes;
        float value;
        const char* text;
        const char* label;
    };

    // The set with an off value writes "db" into its text and leaves the label empty, so nothing
    // is appended to "off". The plain db set does the reverse, with a bare number and the unit in
    // the label. Just the lowest value, -48, reads "off"; -47.5 is already a number.
    const std::vector<Case> cases{
        { "percentage", sPercentageDisplayParams, 0.25f, "25.0", "%" },
        { "db", sDbDisplayParams, -12.5f, "-12.5", "db" },
        { "db", sDbDisplayParams, 0.0f, "0", "db" },
        { "db off", sDbDisplayParams48Off, -48.0f, "off", "" },
        { "db off", sDbDisplayParams48Off, -47.5f, "-47.5 db", "" },
        { "db off", sDbDisplayParams48Off, 0.0f, "0 db", "" },
        { "hz", sHzDisplayParams, 440.4f, "440", "hz" },
        { "semitones", sSemitonesDisplayParams, -7.0f, "-7", "st" },
        { "sync", sync_divisions::sSyncDisplayParameters, 10.0f, "1/8", "" },
        { "sync bars", sync_divisions::sSyncDisplayParametersWithBars, 20.0f, "3 bars", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (textOf (c.attributes, c.value), juce::String (c.text)) << c.name << " of " << c.value;
        EXPECT_EQ (labelOf (c.attributes), juce::String (c.label)) << c.name;
    }

    // With noOffValue a set has a label and plain numbers, and a value far outside any usual db
    // range is still printed as a number.
    EXPECT_EQ (labelOf (createAttributes<1> ("db", noOffValue)), "db");
    EXPECT_EQ (textOf (createAttributes<1> ("db", noOffValue), 666.0f), "666.0");
}

TEST (ValueTexts, ReadTypedTextInTheUnitTyped)
{
    struct Case
    {
        const char* reader;
        ValueFromString toValue;
        const char* text;
        float expected;
    };

    // The typed unit sets the scale: "1.5 s" gives 1500 while a bare "250" is taken as
    // milliseconds. Case and outer spaces do not matter. Text without a number reads as 0, and
    // normalised frequencies are held to their ends, so 5 Hz gives 0 and 50 khz gives 1. Sync text
    // may be a name, with or without the space ("1/4T" is 12), or the index itself, as in "13".
    const std::vector<Case> cases{
        { "plain", string2value, "12.5 db", 12.5f },
        { "plain", string2value, "-3", -3.0f },
        { "plain", string2value, "abc", 0.0f },
        { "percentage", percentageString2value, "50", 0.5f },
        { "percentage", percentageString2value, "50 %", 0.5f },
        { "percentage", percentageString2value, "abc", 0.0f },
        { "ms", millisecondsString2value, "250", 250.0f },
        { "ms", millisecondsString2value, "250 ms", 250.0f },
        { "ms", millisecondsString2value, "1.5 s", 1500.0f },
        { "ms", millisecondsString2value, " 1.50 S", 1500.0f },
        { "ms", millisecondsString2value, "2s", 2000.0f },
        { "ms", millisecondsString2value, "-1e1 ms", -10.0f },
        { "ms", millisecondsString2value, "1e-3 s", 1.0f },
        { "hz", hzString2value, "440", 440.0f },
        { "hz", hzString2value, "440 hz", 440.0f },
        { "hz", hzString2value, "1.2 khz", 1200.0f },
        { "hz", hzString2value, "1.2k", 1200.0f },
        { "hz", hzString2value, "20 kHz", 20000.0f },
        { "20..20k", hzString2normalised<20, 20000>, "20 hz", 0.0f },
        { "20..20k", hzString2normalised<20, 20000>, "632.456 hz", 0.5f },
        { "20..20k", hzString2normalised<20, 20000>, "20 khz", 1.0f },
        { "20..20k", hzString2normalised<20, 20000>, "5", 0.0f },
        { "20..20k", hzString2normalised<20, 20000>, "50 khz", 1.0f },
        { "20..20k", hzString2normalised<20, 20000>, "abc", 0.0f },
        { "db off", sDbDisplayParams48Off.getValueFromStringFunction(), " OFF ", -48.0f },
        { "db off", sDbDisplayParams48Off.getValueFromStringFunction(), "-12 db", -12.0f },
        { "sync", sync_divisions::syncNameToValue, "1/4", 13.0f },
        { "sync", sync_divisions::syncNameToValue, "1/4T", 12.0f },
        { "sync", sync_divisions::syncNameToValue, "1 bars", 18.0f },
        { "sync", sync_divisions::syncNameToValue, "4 bar", 21.0f },
        { "sync", sync_divisions::syncNameToValue, "16/1", 33.0f },
        { "sync", sync_divisions::syncNameToValue, "13", 13.0f },
    };

    // The tolerance covers single-precision rounding and the shortened 632.456, which is not quite
    // the midpoint.
    for (const auto& c : cases)
        EXPECT_NEAR (c.toValue (c.text), c.expected, 1.0e-4f) << c.reader << " of \"" << c.text << "\"";
}

TEST (ValueTexts, TextsOfTheSharedSetsReadBackToTheirValue)
{
    struct Case
    {
        const char* name;
        // Held by value, unlike a reference to a shared set, because two rows build their
        // attributes on the spot.
        juce::AudioParameterFloatAttributes attributes;
        float value;
        float tolerance;
    };

    // A tolerance of 0 demands the exact value back, so those rows use values whose text loses
    // nothing. The frequency row needs slack: 0.5 is shown as "632 hz", and reading 632 gives
    // about 0.4999.
    const std::vector<Case> cases{
        { "percentage", sPercentageDisplayParams, 0.5f, 0.0f },
        { "percentage", sPercentageDisplayParams, 1.0f, 0.0f },
        { "db", sDbDisplayParams, -12.5f, 0.0f },
        { "db off", sDbDisplayParams48Off, -48.0f, 0.0f },
        { "db off", sDbDisplayParams48Off, -47.5f, 0.0f },
        { "hz", sHzDisplayParams, 12000.0f, 0.0f },
        { "sync", sync_divisions::sSyncDisplayParameters, 12.0f, 0.0f },
        { "sync bars", sync_divisions::sSyncDisplayParametersWithBars, 18.0f, 0.0f },
        { "ms", createAttributes (millisecondsToString, millisecondsString2value, {}), 1500.0f, 0.0f },
        { "20..20k", createAttributes (normalisedToHzString<20, 20000>, hzString2normalised<20, 20000>, {}), 0.5f,
          0.001f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (valueOf (c.attributes, textOf (c.attributes, c.value)), c.value, c.tolerance) << c.name;
}

TEST (SyncDivisions, NamesFactorsAndBars)
{
    // Lengths are in quarter notes. A triplet is 2/3 and a dotted note 3/2 of the plain length:
    // 1/8 is 0.5, its triplet 1/3 and its dotted form 0.75. Whole notes count 4 each, so 16/1 is
    // 64.
    struct Division
    {
        const char* name;
        double quarterNotes;
    };

    const std::vector<Division> expected{
        { "1/64 t", 1.0 / 24 }, { "1/64", 0.0625 },   { "1/64 d", 0.09375 }, { "1/32 t", 1.0 / 12 },
        { "1/32", 0.125 },      { "1/32 d", 0.1875 }, { "1/16 t", 1.0 / 6 }, { "1/16", 0.25 },
        { "1/16 d", 0.375 },    { "1/8 t", 1.0 / 3 }, { "1/8", 0.5 },        { "1/8 d", 0.75 },
        { "1/4 t", 2.0 / 3 },   { "1/4", 1 },         { "1/4 d", 1.5 },      { "1/2 t", 4.0 / 3 },
        { "1/2", 2 },           { "1/2 d", 3 },       { "1/1", 4 },          { "2/1", 8 },
        { "3/1", 12 },          { "4/1", 16 },        { "5/1", 20 },         { "6/1", 24 },
        { "7/1", 28 },          { "8/1", 32 },        { "9/1", 36 },         { "10/1", 40 },
        { "11/1", 44 },         { "12/1", 48 },       { "13/1", 52 },        { "14/1", 56 },
        { "15/1", 60 },         { "16/1", 64 },
    };

    using namespace sync_divisions;
    // The sizes are asserted first because the loop indexes both tables up to 33.
    ASSERT_EQ (names.size(), 34);
    ASSERT_EQ (factors.size(), size_t (34));

    for (int i = 0; i < 34; ++i)
    {
        EXPECT_EQ (names[i], juce::String (expected[size_t (i)].name)) << i;
        // The expected length is worked out in double and rounded once to float, and the stored
        // factor must equal that float exactly.
        EXPECT_EQ (factors[size_t (i)], static_cast<float> (expected[size_t (i)].quarterNotes)) << i;
    }

    // Both name lists agree up to index 17 and part at 18, where one has "1/1" and the other "1
    // bars". A stored value of 18 or more therefore reads differently depending on the list.
    const juce::StringArray bars{ "1 bars", "2 bars", "3 bars", "4 bar" };
    ASSERT_EQ (namesWithBars.size(), 22);

    for (int i = 0; i < 22; ++i)
        EXPECT_EQ (namesWithBars[i], i < 18 ? names[i] : bars[i - 18]) << i;

    // The range ends at 33, the last of the 34 indices, and snaps to whole steps so that a value
    // between two divisions picks one: 13.4 becomes 13.
    EXPECT_EQ (sync_range.start, 0.0f);
    EXPECT_EQ (sync_range.end, 33.0f);
    EXPECT_EQ (sync_range.snapToLegalValue (13.4f), 13.0f);
}
