/*
 * Checks the factories that build slider descriptors for percentages, times, frequencies and
 * decibels. A table compares the range, default, grey-out settings and displayed text of the
 * descriptors they return. Further tests cover the fallback to the ID for empty names, the
 * logarithmic frequency mapping, the parsing of typed text and a descriptor built without a
 * factory. Text conversion in both directions goes through functions stored in the descriptor's
 * attributes.
 */
#include "afw_parameters/SliderDescriptorFactories.h"

#include <gtest/gtest.h>

using namespace afw::parameters;

TEST (SliderDescriptorFactories, RangesDefaultsAndGreyOut)
{
    struct Case
    {
        const char* kind;
        SliderDescriptor<float> descriptor;
        float start, end, interval, skew;
        float defaultValue;
        bool greyOut;
        float greyOutValue;
        // Fed to the descriptor's text function, which must return shownText; it need not be the
        // default value.
        float shownValue;
        const char* shownText;
        const char* unitLabel;
    };

    // Without a default of its own, a time control built from bounds takes 100 held within them:
    // 200 to 5000 gives 200, and 10 to 50 gives 50. A given default is held likewise, 20000
    // becoming 10000. Times show as seconds from 1000 ms up. The normalised frequency 0.5 shows 20
    // * 1000^0.5, about 632 hz.
    const std::vector<Case> cases{
        { "percentage", createPercentageDescriptor ("mix", "", "", 0.25f, false), 0, 1, 0.0001f, 1, 0.25f, true, 0,
          0.5f, "50.0", "%" },
        { "bipolar percentage", createPercentageDescriptor ("pan", "", "", 0, true), -1, 1, 0.0001f, 1, 0, true, 0,
          -0.5f, "-50.0", "%" },
        { "ms bounds around 100", createMsDescriptor ("a", "", "", 0.1f, 5000.0f), 0.1f, 5000, 0, 0.5f, 100, true, 0,
          1500, "1.50 s", "" },
        { "ms bounds above 100", createMsDescriptor ("a", "", "", 200.0f, 5000.0f), 200, 5000, 0, 0.5f, 200, true, 0,
          999.4f, "999 ms", "" },
        { "ms bounds below 100", createMsDescriptor ("a", "", "", 10.0f, 50.0f), 10, 50, 0, 0.5f, 50, true, 0, 10,
          "10 ms", "" },
        { "ms bounds, own default", createMsDescriptor ("a", "", "", 50.0f, 10000.0f, 300.0f), 50, 10000, 0, 0.5f, 300,
          true, 0, 300, "300 ms", "" },
        { "ms bounds, default above", createMsDescriptor ("a", "", "", 50.0f, 10000.0f, 20000.0f), 50, 10000, 0, 0.5f,
          10000, true, 0, 10000, "10.00 s", "" },
        { "ms range", createMsDescriptor ("a", "", "", juce::NormalisableRange<float> (1.0f, 2000.0f, 1.0f, 0.3f)), 1,
          2000, 1, 0.3f, 50, true, 0, 1000, "1.00 s", "" },
        { "frequency", createFreqDescriptor ("rate", "", ""), 0.1f, 20, 0, 1, 1, false, -1, 4.4f, "4", "hz" },
        { "decibels", createDbDescriptor ("gain", "", "", -60.0f, 12.0f, -6.0f), -60, 12, 0.1f, 1, -6, true, 0, 0, "0",
          "db" },
        { "normalised frequency", createNormalisedFreqDescriptor<20, 20000> ("cut", "", "", 0.5f), 0, 1, 0.0001f, 1,
          0.5f, false, -1, 0.5f, "632 hz", "" },
    };

    for (const auto& c : cases)
    {
        const auto& d = c.descriptor;
        // Adds the row's name to a failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE (c.kind);
        EXPECT_FLOAT_EQ (d.range.start, c.start);
        EXPECT_FLOAT_EQ (d.range.end, c.end);
        EXPECT_FLOAT_EQ (d.range.interval, c.interval);
        EXPECT_FLOAT_EQ (d.range.skew, c.skew);
        EXPECT_FALSE (d.range.symmetricSkew);
        EXPECT_FLOAT_EQ (d.defaultValue, c.defaultValue);
        EXPECT_EQ (d.greyOut, c.greyOut);
        // Rows without grey-out expect -1 here, and rows with it expect 0.
        EXPECT_EQ (d.greyOutValue, c.greyOutValue);
        // These two settings are not in the table because they are the same for the factories
        // tested.
        EXPECT_TRUE (d.isModulationDestination);
        EXPECT_EQ (d.rampLengthSeconds, 0.02f);
        // The second argument is the maximum text length, large enough here not to shorten
        // anything.
        EXPECT_EQ (d.attributes.getStringFromValueFunction() (c.shownValue, 100), juce::String (c.shownText));
        EXPECT_EQ (d.attributes.getAudioProcessorParameterWithIDAttributes().getLabel(), juce::String (c.unitLabel));
    }
}

TEST (SliderDescriptorFactories, EmptyLabelAndNameTakeTheId)
{
    const auto bare = createPercentageDescriptor ("Bit Depth", "", "", 0.0f, false);
    EXPECT_EQ (bare.id, "Bit Depth");
    EXPECT_EQ (bare.label, "Bit Depth");
    EXPECT_EQ (bare.name, "Bit Depth");

    // Each is tested on its own: a missing name takes the ID, not the label.
    const auto labelled = createDbDescriptor ("inputGain", "IN", "", -60.0f, 12.0f, 0.0f);
    EXPECT_EQ (labelled.label, "IN");
    EXPECT_EQ (labelled.name, "inputGain");

    // The opposite case: an empty label takes the ID even though a name is given.
    const auto named = createFreqDescriptor ("rate", "", "Rate");
    EXPECT_EQ (named.label, "rate");
    EXPECT_EQ (named.name, "Rate");
}

TEST (SliderDescriptorFactories, FrequencyRangeIsLogarithmic)
{
    const auto range = createFreqDescriptor ("rate", "", "").range;
    EXPECT_NEAR (range.convertFrom0to1 (0.0f), 0.1f, 1.0e-6f);
    // The range spans a factor of 200, so the midpoint is 0.1 * sqrt (200) = sqrt (2), about
    // 1.414, not the linear middle near 10.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), std::sqrt (2.0f), 1.0e-4f);
    EXPECT_NEAR (range.convertFrom0to1 (1.0f), 20.0f, 1.0e-4f);
    // The inverse mapping: 1 is a factor of 10 above the start, and log (10) / log (200) is about
    // 0.435.
    EXPECT_NEAR (range.convertTo0to1 (1.0f), std::log2 (10.0f) / std::log2 (200.0f), 1.0e-6f);
    EXPECT_EQ (range.snapToLegalValue (0.05f), 0.1f);
    EXPECT_EQ (range.snapToLegalValue (25.0f), 20.0f);
    // Inside the range a value passes unchanged, so snapping limits it but applies no step.
    EXPECT_EQ (range.snapToLegalValue (3.3f), 3.3f);
}

TEST (SliderDescriptorFactories, TypedTextReadsInTheControlsUnit)
{
    const auto ms = createMsDescriptor ("a", "", "", 1.0f, 5000.0f);
    // The control's value is in milliseconds, so seconds are multiplied by 1000.
    EXPECT_EQ (ms.attributes.getValueFromStringFunction() ("1.5 s"), 1500.0f);

    const auto cutoff = createNormalisedFreqDescriptor<20, 20000> ("cut", "", "", 0.5f);
    // Here the value is the normalised position: 2000 is 100 times the start of a range spanning
    // 1000 times, and log (100) / log (1000) = 2 / 3.
    EXPECT_NEAR (cutoff.attributes.getValueFromStringFunction() ("2 khz"), 2.0f / 3.0f, 1.0e-4f);

    const auto rate = createFreqDescriptor ("rate", "", "");
    // The result lies far above the range's end of 20: parsing converts the unit but does not
    // limit the value.
    EXPECT_EQ (rate.attributes.getValueFromStringFunction() ("1.2 khz"), 1200.0f);
}

TEST (SliderDescriptor, DefaultRecord)
{
    const SliderDescriptor<float> d;
    EXPECT_EQ (d.range.start, 0.0f);
    EXPECT_EQ (d.range.end, 1.0f);
    EXPECT_EQ (d.range.interval, 0.0001f);
    EXPECT_EQ (d.defaultValue, 0.0f);
    EXPECT_FALSE (d.greyOut);
    EXPECT_EQ (d.greyOutValue, -1.0f);
    EXPECT_EQ (d.rampLengthSeconds, 0.02f);
    EXPECT_FALSE (d.reservedFlag);
    EXPECT_TRUE (d.isModulationDestination);

    // The unique_ptr deletes the slider when the test ends.
    std::unique_ptr<juce::Slider> slider (d.createSlider());
    ASSERT_NE (slider, nullptr);
}
