/*
 * Turns slot parameters into modulation matrix weights. Value callbacks store each slot's
 * destination in an atomic; updateMatrix reads these together with depth and polarity, rebuilds
 * the weights and refreshes the per-source rows that getModulatorAssignations hands out. Slots are
 * numbered source by source: with 3 slots per source, slot 7 is slot 1 of source 2.
 */
#include "afw_synth/AssignationManager.h"

#include "afw_synth/ModulationMatrix.h"

namespace afw::synth
{
AssignationManager::AssignationManager (juce::AudioProcessorValueTreeState& state,
                                        const ModulationsConfiguration& configuration)
    : modulationsConfiguration (&configuration)
{
    // Negative counts become 0, so the casts to size_t cannot wrap to huge sizes.
    const auto numSources = juce::jmax (0, configuration.numModulators);
    const auto slotsPerSource = juce::jmax (0, configuration.assignationMode);
    const auto numSlots = static_cast<size_t> (numSources * slotsPerSource);

    modulatorAssignations.assign (static_cast<size_t> (numSources),
                                  std::vector<int> (static_cast<size_t> (slotsPerSource), -1));

    // Atomics can be neither copied nor moved, so the vector is made at its full size and not
    // grown.
    slotDestinations = std::vector<std::atomic<int>> (numSlots);
    for (auto& destination : slotDestinations)
        destination.store (-1, std::memory_order_relaxed);

    for (size_t slot = 0; slot < numSlots; ++slot)
    {
        auto* mirror = slotMirrors.add (new SlotMirror (*configuration.assignationDescriptor, state, nullptr,
                                                        juce::String (static_cast<int> (slot)), nullptr));

        // Without a stored value the slot keeps its -1 and adds no weight in updateMatrix.
        if (mirror->nonAudioManagers.isEmpty())
            continue;

        // The slot number is captured by value because the callback outlives the loop. Relaxed
        // order is enough: each destination is a single int that publishes no other data.
        mirror->nonAudioManagers.getFirst()->setValueChangedCallback (
            [this, slot] (juce::var value)
            { slotDestinations[slot].store (static_cast<int> (value), std::memory_order_relaxed); },
            true);
    }
}

// slotDestinations is declared after slotMirrors and would be destroyed before them, hence the
// explicit clear.
AssignationManager::~AssignationManager()
{
    // The callbacks reach slotDestinations: no delivery may follow once the mirrors are gone.
    slotMirrors.clear();
}

bool AssignationManager::updateMatrix (ModulationMatrix* matrix)
{
    // Starting from zero, a slot moved to another destination leaves no weight behind at its old
    // one.
    for (auto& row : matrix->weights)
        std::fill (row.begin(), row.end(), 0.0f);

    // Mode 0 gives no slots, so the loop does not run; the floor of 1 keeps the divisor valid.
    const auto slotsPerSource = static_cast<size_t> (juce::jmax (1, modulationsConfiguration->assignationMode));
    const auto numDestinations = static_cast<int> (matrix->weights.size());

    for (size_t slot = 0; slot < static_cast<size_t> (slotMirrors.size()); ++slot)
    {
        const auto source = slot / slotsPerSource;
        const auto destination = slotDestinations[slot].load (std::memory_order_relaxed);
        modulatorAssignations[source][slot % slotsPerSource] = destination;

        // The row above records the destination even when it is skipped here: -1 or an index past
        // the matrix adds no weight.
        if (!juce::isPositiveAndBelow (destination, numDestinations))
            continue;

        const auto row = static_cast<size_t> (destination);
        if (source >= matrix->weights[row].size())
            continue;

        const auto* mirror = slotMirrors.getUnchecked (static_cast<int> (slot));
        const auto* polarity = mirror->booleanParameters[AssignationDescriptor::assignationPolarity];
        const auto* depth = mirror->sliderParameters[AssignationDescriptor::assignationDepth];

        matrix->bipolar[row][source] = polarity != nullptr && polarity->get();
        matrix->weights[row][source] = depth != nullptr ? depth->get() : 0.0f;
    }

    return true;
}

std::vector<int>* AssignationManager::getModulatorAssignations (int source)
{
    if (!juce::isPositiveAndBelow (source, static_cast<int> (modulatorAssignations.size())))
        return nullptr;

    // Points at the live row, whose contents the next updateMatrix overwrites.
    return &modulatorAssignations[static_cast<size_t> (source)];
}
} // namespace afw::synth
