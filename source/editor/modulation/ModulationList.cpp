/*
 * Maps list rows to destinations: getNumRows rebuilds the map, and refreshComponentForRow reads it
 * to build or keep a row, so it relies on a size query made since the last assignment change.
 */
#include "ModulationList.h"

#include "editor/modulation/ModulationItem.h"

ModulationList::ModulationList (juce::AudioProcessorValueTreeState& stateToUse, const MappingMatrixGui& matrixToUse,
                                int panelIndex)
    : state (stateToUse)
    , matrix (matrixToUse)
    , index (panelIndex)
{
}

int ModulationList::getNumRows()
{
    rows.clear();
    for (int destination = 0; destination < matrix.configuration.numDestinations; ++destination)
        if (matrix.getAssignationIndex (destination) == index)
            rows.push_back (destination);
    return (int)rows.size();
}

juce::Component* ModulationList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The list hands over ownership of the old component; unless it is released below, it is
    // deleted on return.
    std::unique_ptr<juce::Component> old (existing);
    if (row < 0 || (size_t)row >= rows.size())
        return nullptr;

    const auto destination = rows[(size_t)row];
    if (auto* item = dynamic_cast<ModulationItem*> (old.get());
        item != nullptr && item->getDestination() == destination)
        return old.release();
    return new ModulationItem (matrix, state, destination, index == 7);
}
