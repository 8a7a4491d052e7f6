/*
 * Stores the modulation set-up given at construction and hands out copies of a destination's float
 * attributes.
 */
#include "afw_synth/ModulationsConfiguration.h"

#include <numeric>

namespace afw::synth
{
// Members initialise in the order the header declares them, so modulatorCounts must stay declared
// before numModulators, which sums it: counts of 2 and 3 give 5.
ModulationsConfiguration::ModulationsConfiguration (
    juce::OwnedArray<parameters::ProcessorDescriptor>& modulatorDescriptorsToTake,
    const std::vector<int>& modulatorCountsToUse, int assignationModeToUse,
    std::unique_ptr<parameters::ProcessorDescriptor> assignationDescriptorToTake, int sampleAndHoldPerModulatorToUse,
    const SampleAndHoldDescriptor& sampleAndHoldDescriptorToCopy)
    : modulatorCounts (modulatorCountsToUse)
    , numModulators (std::accumulate (modulatorCounts.begin(), modulatorCounts.end(), 0))
    , assignationMode (assignationModeToUse)
    , assignationDescriptor (std::move (assignationDescriptorToTake))
    , sampleAndHoldPerModulator (sampleAndHoldPerModulatorToUse)
    , sampleAndHoldDescriptor (sampleAndHoldDescriptorToCopy)
{
    // Ownership moves by exchanging the arrays; the caller receives the member's still empty one.
    modulatorDescriptors.swapWith (modulatorDescriptorsToTake);
}

juce::AudioParameterFloatAttributes ModulationsConfiguration::getParameterAttribute (int destination) const
{
    jassert (juce::isPositiveAndBelow (destination, numDestinations));

    // Release builds drop the assertion, so this check against the list's real size keeps the read
    // in bounds.
    if (!juce::isPositiveAndBelow (destination, static_cast<int> (destinationAttributes.size())))
        return {};

    return destinationAttributes[static_cast<size_t> (destination)];
}
} // namespace afw::synth
