/*
 * Pins the parameter sets of the envelope and LFO descriptors: IDs, labels, names, ranges and
 * defaults, in order. The envelope tests build a descriptor from its limits and pass it with a
 * table of expected rows to a shared helper, which also rejects switches and choice lists. The LFO
 * has both of those, so its test compares the sliders itself and then checks the rest. It also
 * builds real parameters from two sliders to see the text they would show. Changing an expected ID
 * or the order of rows means changing what other code and stored states refer to.
 */
#include "afw_synth/AdsrCurveDescriptor.h"
#include "afw_synth/AhdDescriptor.h"
#include "afw_synth/DahdDescriptor.h"
#include "afw_synth/LfoDescriptor.h"
#include "afw_synth/LoopeyDescriptor.h"

#include <gtest/gtest.h>

namespace
{
// One expected row, in the order in which the tables below fill it.
struct Slider
{
    const char* id;
    const char* label;
    const char* name;
    // Plain slider values, not normalised ones; for time sliders they are milliseconds.
    float minimum, maximum, defaultValue;
};

// Host-facing IDs and names (trailing blanks included) and ranges, slider by slider.
void expectSliders (const afw::parameters::ProcessorDescriptor& descriptor, const std::vector<Slider>& expected,
                    const char* what)
{
    // A wrong count ends only this helper, and the calling test goes on. The check also keeps the
    // indexing below inside both lists.
    ASSERT_EQ (descriptor.sliders.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Rows are matched by position, because sliders are also looked up by index, as with
        // adsr::release below; a reordered list has to fail even when its contents are complete.
        const auto& slider = descriptor.sliders[i];
        const auto& e = expected[i];
        EXPECT_EQ (slider.id, e.id) << what << " " << i;
        EXPECT_EQ (slider.label, e.label) << what << " " << i;
        EXPECT_EQ (slider.name, e.name) << what << " " << i;
        // The float comparison allows for rounding in the last digits, which matters for limits
        // such as 0.1.
        EXPECT_FLOAT_EQ (slider.range.start, e.minimum) << what << " " << i;
        EXPECT_FLOAT_EQ (slider.range.end, e.maximum) << what << " " << i;
        EXPECT_FLOAT_EQ (slider.defaultValue, e.defaultValue) << what << " " << i;
    }
    // Anything beyond sliders is an error here, so a descriptor with a switch or a choice list
    // cannot use this helper.
    EXPECT_TRUE (descriptor.booleans.empty()) << what;
    EXPECT_TRUE (descriptor.comboBoxes.empty()) << what;
}
} // namespace

TEST (ModulatorDescriptors, EnvelopeParameterSets)
{
    // Three maxima: attack from 0.1 ms, decay from 10 ms, release from 1 ms; 100 ms clamped into each range.
    afw::synth::AdsrCurveDescriptor curves (50.0f, 2000.0f, 3000.0f);
    EXPECT_EQ (curves.identifier.toString(), "adsrCurve");
    // The attack default shows the clamping: 100 lies above the maximum of 50, so it becomes 50.
    // The decay and release ranges contain 100 and keep it.
    expectSliders (curves,
                   { { "adsrAttack", "attack", "ADSR Attack ", 0.1f, 50.0f, 50.0f },
                     { "adsrDecay", "decay", "ADSR Decay ", 10.0f, 2000.0f, 100.0f },
                     { "adsrSustain", "sustain", "ADSR Sustain ", 0.0f, 1.0f, 1.0f },
                     { "adsrRelease", "release", "ADSR Release ", 1.0f, 3000.0f, 100.0f },
                     { "adsrAttackCurve", "Att. Shape", "ADSR Attack Curve", 0.0f, 1.0f, 1.0f },
                     { "adsrDecayCurve", "Dec. Shape", "ADSR Decay Curve", 0.0f, 1.0f, 1.0f },
                     { "adsrReleaseCurve", "Rel. Shape", "ADSR Release Curve", 0.0f, 1.0f, 1.0f } },
                   "adsrCurve");

    // Built from a single range, the release takes its lower limit of 5 from that range instead of
    // the fixed 1 ms seen above, and its default is 50 instead of 100. There are four sliders
    // because this variant has no curve shapes.
    afw::synth::AdsrDescriptor adsr (juce::NormalisableRange<float> (5.0f, 500.0f));
    EXPECT_EQ (adsr.identifier.toString(), "adsr");
    EXPECT_EQ (adsr.sliders.size(), 4u);
    EXPECT_FLOAT_EQ (adsr.sliders[afw::synth::adsr::release].range.start, 5.0f);
    EXPECT_FLOAT_EQ (adsr.sliders[afw::synth::adsr::release].defaultValue, 50.0f);

    // The first two arguments come back as the maxima of time and loop. The loop also starts at
    // its maximum, 40, while the time starts at 100 inside its range of 50 to 2000.
    afw::synth::LoopeyDescriptor loopey (2000.0f, 40.0f, 0.0f);
    EXPECT_EQ (loopey.identifier.toString(), "loopey");
    expectSliders (loopey,
                   { { "loopeyTime", "time", "Env. Length", 50.0f, 2000.0f, 100.0f },
                     { "loopeyLoop", "loop", "Env. Loop", 1.0f, 40.0f, 40.0f },
                     { "loopeyTilt", "tilt", "Env. Tilt", 0.0f, 1.0f, 0.5f },
                     { "loopeySustain", "sustain", "Env. Sustain ", 0.0f, 1.0f, 1.0f },
                     { "loopeyRelease", "release", "Env. Release ", 1.0f, 5000.0f, 100.0f },
                     { "loopeyAttackCurve", "Att. Shape", "Env. Attack Curve", 0.0f, 1.0f, 1.0f },
                     { "loopeyDecayCurve", "Dec. Shape", "Env. Decay Curve", 0.0f, 1.0f, 1.0f },
                     { "loopeyReleaseCurve", "Rel. Shape", "Env. Release Curve", 0.0f, 1.0f, 1.0f } },
                   "loopey");

    // A lower limit of 0 must pass through unchanged: the time sliders of these two envelopes have
    // no minimum of their own.
    const juce::NormalisableRange<float> range (0.0f, 800.0f);
    expectSliders (afw::synth::AhdDescriptor (range),
                   { { "ahdAttack", "attack", "AHD Attack ", 0.0f, 800.0f, 50.0f },
                     { "ahdHold", "hold", "AHD Hold", 0.0f, 800.0f, 50.0f },
                     { "ahdDecay", "decay", "AHD Decay ", 0.0f, 800.0f, 50.0f } },
                   "ahd");
    // Adds a delay in front of the three AHD stages, so each of those moves up by one index. The
    // different ID prefix keeps the two sets from clashing in one layout.
    expectSliders (afw::synth::DahdDescriptor (range),
                   { { "dahdDelay", "delay", "DAHD Delay", 0.0f, 800.0f, 50.0f },
                     { "dahdAttack", "attack", "DAHD Attack ", 0.0f, 800.0f, 50.0f },
                     { "dahdHold", "hold", "DAHD Hold", 0.0f, 800.0f, 50.0f },
                     { "dahdDecay", "decay", "DAHD Decay ", 0.0f, 800.0f, 50.0f } },
                   "dahd");
}

TEST (ModulatorDescriptors, LfoParameterSet)
{
    afw::synth::LfoDescriptor lfo;
    EXPECT_EQ (lfo.identifier.toString(), "lfo");
    // The loop below reads four sliders without a bounds check, so a wrong count must stop the
    // test here.
    ASSERT_EQ (lfo.sliders.size(), 4u);
    // The synced rate holds a position in the list of divisions, not a frequency, which is why it
    // runs from 0 to 33 while the free rate runs from 0.1 to 20.
    const Slider expected[] = { { "modulatorRate", "rate", "Lfo Rate", 0.1f, 20.0f, 1.0f },
                                { "modulatorRateSync", "rate", "Lfo Sync Rate", 0.0f, 33.0f, 3.0f },
                                { "modulatorPhase", "phase", "Lfo Phase", 0.0f, 360.0f, 0.0f },
                                { "modCharacter", "character", "Modulation Character", 0.0f, 1.0f, 0.7f } };
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& slider = lfo.sliders[i];
        EXPECT_EQ (slider.id, expected[i].id);
        EXPECT_EQ (slider.label, expected[i].label);
        EXPECT_EQ (slider.name, expected[i].name);
        EXPECT_FLOAT_EQ (slider.range.start, expected[i].minimum);
        EXPECT_FLOAT_EQ (slider.range.end, expected[i].maximum);
        EXPECT_FLOAT_EQ (slider.defaultValue, expected[i].defaultValue);
        EXPECT_FALSE (slider.greyOut);
        EXPECT_TRUE (slider.isModulationDestination);
    }

    // The division slider shows its division's name, the character its word.
    auto textAt = [] (const afw::parameters::SliderDescriptor<float>& slider, float value)
    {
        // A real parameter is built from the descriptor, so the text goes through the same
        // conversions a host would trigger: plain value to normalised, then back to plain, then to
        // a name. Position 13 has to survive that round trip to show as "1/4".
        juce::AudioParameterFloat parameter (slider.id, slider.name, slider.range, slider.defaultValue,
                                             slider.attributes);
        // The cast is needed because AudioParameterFloat overrides getText privately, while the
        // base class offers it publicly.
        return static_cast<juce::AudioProcessorParameter&> (parameter).getText (parameter.convertTo0to1 (value), 20);
    };
    EXPECT_EQ (textAt (lfo.sliders[afw::synth::lfo::rateSync], 13.0f), "1/4");
    EXPECT_EQ (textAt (lfo.sliders[afw::synth::lfo::character], 0.9f), "Clicky");

    ASSERT_EQ (lfo.booleans.size(), 1u);
    EXPECT_EQ (lfo.booleans[0].id, "modulatorSync");
    EXPECT_EQ (lfo.booleans[0].name, "Lfo Sync On");
    EXPECT_TRUE (lfo.booleans[0].defaultValue);
    ASSERT_EQ (lfo.comboBoxes.size(), 1u);
    EXPECT_EQ (lfo.comboBoxes[0].id, "modulatorShape");
    // The order counts as much as the words, since a choice parameter works with the index: "saw"
    // is 3, and moving it would change what a stored 3 selects.
    EXPECT_EQ (lfo.comboBoxes[0].choices, juce::StringArray ({ "sin", "square", "triangle", "saw", "invsaw" }));
}
