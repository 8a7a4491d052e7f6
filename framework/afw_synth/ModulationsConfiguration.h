#pragma once

#include "afw_parameters/ProcessorDescriptor.h"
#include "afw_synth/ModMatrixDescriptor.h"
#include "afw_synth/SampleAndHoldDescriptor.h"

#include <memory>
#include <vector>

namespace afw::synth
{
// The plain record of the modulation set-up: the modulators and how many of each, how they are assigned to
// destinations, and (filled while the host parameter layout is built) the destinations themselves. Written only
// while the plug-in instance is created; every thread reads it afterwards without locking.
class ModulationsConfiguration
{
public:
    // Takes over the modulator descriptors (the array is left empty) and the assignation descriptor; copies the
    // counts and the sample-and-hold descriptor.
    ModulationsConfiguration (juce::OwnedArray<parameters::ProcessorDescriptor>& modulatorDescriptorsToTake,
                              const std::vector<int>& modulatorCountsToUse, int assignationModeToUse,
                              std::unique_ptr<parameters::ProcessorDescriptor> assignationDescriptorToTake,
                              int sampleAndHoldPerModulatorToUse,
                              const SampleAndHoldDescriptor& sampleAndHoldDescriptorToCopy);

    // A copy of a registered destination's float attributes (unit label, value texts).
    juce::AudioParameterFloatAttributes getParameterAttribute (int destination) const;

    // Modulate every channel separately.
    bool multiChannel = false;
    juce::OwnedArray<parameters::ProcessorDescriptor> modulatorDescriptors;
    // Instances of each modulator descriptor, in the same order.
    std::vector<int> modulatorCounts;
    // Number of modulation sources: the sum of the counts, the first descriptor's instances first.
    int numModulators = 0;
    // 0 or below: weight matrix; 1: one source per destination with minimum and maximum; 2 and above: that many
    // assignation slots per source.
    int assignationMode = 0;
    std::unique_ptr<parameters::ProcessorDescriptor> assignationDescriptor;
    int sampleAndHoldPerModulator = 0;
    SampleAndHoldDescriptor sampleAndHoldDescriptor;
    // Created by the layout code.
    std::unique_ptr<ModMatrixDescriptor> modMatrixDescriptor;

    // Entry d of each list belongs to destination d; filled by the layout code in registration order.
    std::vector<juce::String> destinationLabels;
    std::vector<juce::NormalisableRange<float>> destinationRanges;
    std::vector<juce::AudioParameterFloatAttributes> destinationAttributes;
    int numDestinations = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulationsConfiguration)
};
} // namespace afw::synth
