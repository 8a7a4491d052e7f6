#include "afw_synth/MappingMatrixAssignationManager.h"

#include "afw_synth/ModulationMatrix.h"

namespace afw::synth
{
MappingMatrixAssignationManager::MappingMatrixAssignationManager (juce::AudioProcessorValueTreeState& state,
                                                                  const ModulationsConfiguration& configuration)
    : modulationsConfiguration (&configuration)
{
    const auto numDestinations = juce::jmax (0, configuration.numDestinations);

    modulatorAssignations.assign (static_cast<size_t> (juce::jmax (0, configuration.numModulators)),
                                  std::vector<int> (static_cast<size_t> (numDestinations), -1));

    for (int d = 0; d < numDestinations; ++d)
    {
        auto* mirror = assignmentMirrors.add (
            new AssignmentMirror (*configuration.assignationDescriptor, state, nullptr, juce::String (d), nullptr));
        // A fresh cache reads 0 everywhere (a maximum of 0 among them) until it is refreshed.
        mirror->forceUpdate();
    }
}

MappingMatrixAssignationManager::~MappingMatrixAssignationManager() = default;

bool MappingMatrixAssignationManager::updateMatrix (ModulationMatrix* matrix)
{
    // The flags are taken before the values are read: a change that lands during the rewrite raises its flag again
    // and is written at the next update.
    if (!takeChanges() && matrix == writtenMatrix)
        return false;

    writtenMatrix = matrix;

    for (auto& row : matrix->weights)
        std::fill (row.begin(), row.end(), 0.0f);

    for (auto& row : modulatorAssignations)
        std::fill (row.begin(), row.end(), -1);

    const auto numSources = static_cast<int> (modulatorAssignations.size());

    for (int d = 0; d < assignmentMirrors.size(); ++d)
    {
        const auto source = getAssignation (d);
        if (!juce::isPositiveAndBelow (source, numSources))
            continue;

        const auto row = static_cast<size_t> (d);
        const auto column = static_cast<size_t> (source);
        if (row < matrix->weights.size() && column < matrix->weights[row].size())
        {
            matrix->bipolar[row][column] = false;
            matrix->weights[row][column] = 1.0f;
        }

        // Destinations are visited in order, so the row fills from the front.
        auto& destinations = modulatorAssignations[column];
        *std::find (destinations.begin(), destinations.end(), -1) = d;
    }

    return true;
}

bool MappingMatrixAssignationManager::takeChanges() noexcept
{
    auto changed = false;

    // A quiet block costs one plain load per mirror: its summary flag. The summary is taken before the flags it
    // covers, and a change raises its own flag before the summary, so none is lost between the two.
    for (auto* mirror : assignmentMirrors)
    {
        if (!(mirror->anyChangedFlag.load() && mirror->anyChangedFlag.exchange (false)))
            continue;

        changed = true;
        for (auto* flags : { &mirror->sliderChangedFlags, &mirror->booleanChangedFlags, &mirror->choiceChangedFlags })
            for (auto& flag : *flags)
                flag.store (false);
    }

    return changed;
}

std::vector<int>* MappingMatrixAssignationManager::getModulatorAssignations (int source)
{
    if (!juce::isPositiveAndBelow (source, static_cast<int> (modulatorAssignations.size())))
        return nullptr;

    return &modulatorAssignations[static_cast<size_t> (source)];
}

int MappingMatrixAssignationManager::getAssignation (int destination)
{
    // The mirror's cached index, read directly: the destinations ask for it on every replaced read.
    if (auto* mirror = mirrorAt (destination))
        return mirror->choiceIndices[MappingMatrixAssignationDescriptor::assignationAssign].load() - 1;

    return -1;
}

float MappingMatrixAssignationManager::getMin (int destination)
{
    if (auto* mirror = mirrorAt (destination))
        return mirror->getParameter (MappingMatrixAssignationDescriptor::assignationMin);

    return 0.0f;
}

float MappingMatrixAssignationManager::getMax (int destination)
{
    if (auto* mirror = mirrorAt (destination))
        return mirror->getParameter (MappingMatrixAssignationDescriptor::assignationMax);

    return 0.0f;
}

MappingMatrixAssignationManager::AssignmentMirror*
MappingMatrixAssignationManager::mirrorAt (int destination) const noexcept
{
    return juce::isPositiveAndBelow (destination, assignmentMirrors.size())
               ? assignmentMirrors.getUnchecked (destination)
               : nullptr;
}
} // namespace afw::synth
