/*
 * Checks what the descriptors of a modulation setup hold right after construction, before a layout
 * or processor uses them. The first test hands two modulator descriptors and an assignation to a
 * configuration and compares pointers, so it proves that ownership moved and that no copies were
 * made. The other tests read generated IDs, names, ranges and text conversions. Each test builds
 * its own objects, so none depends on another having run.
 */
#include "afw_synth/ModulationsConfiguration.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "afw_synth/SampleAndHoldDescriptor.h"

#include <gtest/gtest.h>

using namespace afw;

TEST (ModulationsConfiguration, TakesOverModulatorsAndCountsTheirSources)
{
    juce::OwnedArray<parameters::ProcessorDescriptor> modulators;
    auto* first = modulators.add (new parameters::ProcessorDescriptor());
    auto* second = modulators.add (new parameters::ProcessorDescriptor());
    auto assignation = std::make_unique<synth::MappingMatrixAssignationDescriptor>();
    const auto* assignationPointer = assignation.get();

    // The counts pair with the modulators by position: three sources for the first, two for the
    // second.
    synth::ModulationsConfiguration configuration (modulators, { 3, 2 }, 1, std::move (assignation), 0,
                                                   synth::SampleAndHoldDescriptor());

    // The configuration must empty the caller's array, because an OwnedArray deletes what it still
    // holds and both owners would then delete the same descriptors.
    EXPECT_TRUE (modulators.isEmpty());
    ASSERT_EQ (configuration.modulatorDescriptors.size(), 2);
    EXPECT_EQ (configuration.modulatorDescriptors[0], first);
    EXPECT_EQ (configuration.modulatorDescriptors[1], second);
    // Sources are counted, not descriptors: 3 + 2 = 5.
    EXPECT_EQ (configuration.numModulators, 5);
    EXPECT_EQ (configuration.assignationDescriptor.get(), assignationPointer);
    EXPECT_FALSE (configuration.multiChannel);
    EXPECT_EQ (configuration.numDestinations, 0);
    EXPECT_EQ (configuration.modMatrixDescriptor, nullptr);

    // The mapping choice list stays empty until the layout fills it.
    EXPECT_TRUE (assignationPointer->comboBoxes[0].choices.isEmpty());

    // Attributes are handed out as copies.
    configuration.destinationAttributes.push_back (juce::AudioParameterFloatAttributes().withLabel ("hz"));
    // The count is a separate field that does not follow the vector, so it is raised by hand to
    // match the attribute just added.
    configuration.numDestinations = 1;
    auto copy = configuration.getParameterAttribute (0);
    copy = copy.withLabel ("changed");
    EXPECT_EQ (configuration.destinationAttributes[0].getAudioProcessorParameterWithIDAttributes().getLabel(), "hz");
}

TEST (ModMatrixDescriptor, NumbersWeightsAndSwitchesInDecimal)
{
    // Counts of zero must give empty lists, not a single entry numbered 0.
    const synth::ModMatrixDescriptor none (0, 0);
    EXPECT_TRUE (none.sliders.empty());
    EXPECT_TRUE (none.booleans.empty());

    // Numbering starts at 0, so the last of 14 weights is 13. More than ten are needed to reach an
    // index with two decimal digits.
    const synth::ModMatrixDescriptor matrix (14, 2);
    ASSERT_EQ (matrix.sliders.size(), 14u);
    EXPECT_EQ (matrix.sliders.back().id, "modWeight13");
    EXPECT_EQ (matrix.sliders.back().name, "Modulation Weight13");
    EXPECT_EQ (matrix.sliders.back().range.start, -1.0f);
    ASSERT_EQ (matrix.booleans.size(), 2u);
    EXPECT_EQ (matrix.booleans.back().id, "s&hToggle1");
    EXPECT_EQ (matrix.booleans.back().name, "Sample&Hold1");
}

TEST (SampleAndHoldDescriptor, SyncClockShowsAndReadsDivisionNames)
{
    const synth::SampleAndHoldDescriptor descriptor;
    const auto& syncClock = descriptor.sliders[synth::SampleAndHoldDescriptor::clockRateSync];
    const auto& toText = syncClock.attributes.getStringFromValueFunction();
    const auto& fromText = syncClock.attributes.getValueFromStringFunction();
    // Calling an empty std::function throws, so the test stops here if either conversion is not
    // set.
    ASSERT_TRUE (toText != nullptr && fromText != nullptr);
    // The two directions must agree: the default shows as "1/8", and "1/8" reads back as 10.
    EXPECT_EQ (toText (syncClock.defaultValue, 10), "1/8");
    EXPECT_EQ (toText (12.7f, 10), "1/4 t");
    EXPECT_EQ (fromText ("1/8"), 10.0f);
    EXPECT_TRUE (descriptor.booleans[synth::SampleAndHoldDescriptor::sync].defaultValue);
}
