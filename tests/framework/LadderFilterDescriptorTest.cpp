/*
 * Builds filter descriptors from different configurations and reads back the parameter lists they
 * make. One test flattens the lists into a string of ids and compares it whole; the other picks
 * single records by their index constants and checks names, texts, defaults and grey-out settings.
 * No audio is processed: the checks read the descriptor itself.
 */
#include "afw_synth/LadderFilterDescriptor.h"

#include <gtest/gtest.h>

namespace
{
using afw::dsp::LadderFilterMode;
using afw::synth::LadderFilterConfiguration;
using afw::synth::LadderFilterDescriptor;

// Turns the three lists into one sequence, sliders first, then switches, then choices with their
// entries, so a parameter that is missing, extra or out of place changes the joined string.
juce::StringArray idsOf (const LadderFilterDescriptor& descriptor)
{
    juce::StringArray ids;
    for (const auto& s : descriptor.sliders)
        ids.add ("slider:" + s.id);
    for (const auto& b : descriptor.booleans)
        ids.add ("onoff:" + b.id);
    for (const auto& c : descriptor.comboBoxes)
        ids.add ("choice:" + c.id + "=" + c.choices.joinIntoString ("|"));
    return ids;
}
} // namespace

// The configuration decides which parameters exist and where they sit; the lists stay positional.
TEST (LadderFilterDescriptor, ConfigurationShapesTheParameterLists)
{
    const juce::String slopes = "6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct";
    struct Case
    {
        const char* what;
        LadderFilterConfiguration configuration;
        const char* expectedIds;
        float cutoffDefault;
    };
    // The first two rows share all flags, and the mode alone moves the cutoff default from 1 for
    // LPF24 to 0 for HPF24. Setting the fifth flag in the third row drops the choice and puts
    // HPF24 back at 1. The fourth row sets the third flag without the sixth and gets no Track; the
    // last sets both and gets Drive and Track.
    const Case cases[] = {
        { "switchable low-pass",
          { true, false, false, true, false, false, LadderFilterMode::LPF24 },
          "slider:Cutoff slider:Res onoff:ladderBypass choice:ladderType=6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct",
          1.0f },
        { "switchable high-pass rests open at 0",
          { true, false, false, true, false, false, LadderFilterMode::HPF24 },
          "slider:Cutoff slider:Res onoff:ladderBypass choice:ladderType=6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct",
          0.0f },
        { "fixed high-pass has no choice",
          { true, false, false, true, true, false, LadderFilterMode::HPF24 },
          "slider:Cutoff slider:Res onoff:ladderBypass",
          1.0f },
        { "families without slope choice, track dropped without drive",
          { false, false, true, false, false, false, LadderFilterMode::HPF12 },
          "slider:Cutoff slider:Res choice:ladderType=LPF|HPF|BPF12",
          1.0f },
        { "everything",
          { true, true, true, true, false, true, LadderFilterMode::LPF24 },
          "slider:lpf slider:Res slider:Drive slider:Track onoff:ladderBypass "
          "choice:ladderType=6dB/Oct|12dB/Oct|18dB/Oct|24dB/Oct",
          0.0f },
    };

    for (const auto& c : cases)
    {
        const LadderFilterDescriptor descriptor (c.configuration, 20.0f, 22000.0f, {});
        EXPECT_EQ (idsOf (descriptor).joinIntoString (" "), juce::String (c.expectedIds)) << c.what;
        // The cutoff comes first even in the last row, where its id is lpf.
        EXPECT_EQ (descriptor.sliders[0].defaultValue, c.cutoffDefault) << c.what;
        EXPECT_TRUE (descriptor.boolValues.empty() && descriptor.intValues.empty()) << c.what;
    }
}

TEST (LadderFilterDescriptor, ProductLadderRecords)
{
    const LadderFilterDescriptor::ParameterGroupAttributes group{ "hi-cut", "LPF", "hi-cut", true, true, true, true };
    const LadderFilterDescriptor descriptor ({ true, false, false, true, false, false, LadderFilterMode::LPF24 }, 20.0f,
                                             22000.0f, group);
    EXPECT_EQ (descriptor.groupAttributes.groupId, "hi-cut");
    EXPECT_TRUE (descriptor.groupAttributes.prefixIds);

    const auto& cutoff = descriptor.sliders[afw::synth::ladder_filter::cutoff];
    EXPECT_EQ (cutoff.label, "Cutoff");
    EXPECT_EQ (cutoff.name, "Cutoff");
    EXPECT_FALSE (cutoff.greyOut);
    EXPECT_TRUE (cutoff.isModulationDestination);
    EXPECT_EQ (cutoff.range.interval, 0.0001f);

    // The text follows the cutoff the ladder unit runs at: 20 Hz x 1000^v.
    const auto cutoffText = cutoff.attributes.getStringFromValueFunction();
    // 20 x 1000^0.5 is about 632.5, shown without decimals. The 22000 given to the constructor
    // does not stretch this scale, which ends near 20 kHz.
    EXPECT_EQ (cutoffText (0.5f, 100), "632 hz");
    // The shared range lands a hair below 20 kHz at the top, which reads with one decimal.
    EXPECT_EQ (cutoffText (1.0f, 100), "20.0 khz");
    // Parsing the rounded text gives about 0.4999, hence a tolerance instead of an exact match.
    EXPECT_NEAR (cutoff.attributes.getValueFromStringFunction() ("632 hz"), 0.5f, 1.0e-3f);

    const auto& resonance = descriptor.sliders[afw::synth::ladder_filter::resonance];
    EXPECT_EQ (resonance.label, "Res");
    EXPECT_EQ (resonance.name, "Res");
    EXPECT_TRUE (resonance.greyOut);
    EXPECT_EQ (resonance.greyOutValue, 0.0f);
    // This is the unit JUCE holds for the parameter, separate from the descriptor's own label
    // checked above.
    EXPECT_EQ (resonance.attributes.getAudioProcessorParameterWithIDAttributes().getLabel(), "%");

    const auto& onSwitch = descriptor.booleans[afw::synth::ladder_filter::onSwitch];
    EXPECT_EQ (onSwitch.label, "On");
    EXPECT_EQ (onSwitch.name, "Bypass");
    EXPECT_TRUE (onSwitch.defaultValue);
}
