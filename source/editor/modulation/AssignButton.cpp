/*
 * Receives drags for one modulation source and turns a drop into an assignment on the owning
 * MappingMatrixGui. The source index travels as this component's ID and the destination as the
 * dragged component's ID. Enter, move and exit are merely passed on to the listeners; a drop is
 * checked and assigned first, then announced.
 */
#include "editor/modulation/AssignButton.h"

#include "afw_gui/ComponentProperties.h"
#include "afw_gui/ModulationDragSource.h"

MappingMatrixGui::AssignButton::AssignButton (int sourceIndex, MappingMatrixGui& ownerToUse)
    : owner (ownerToUse)
{
    // itemDropped reads this ID back as the source index, so it must not be changed afterwards.
    setComponentID (juce::String (sourceIndex));
}

MappingMatrixGui::AssignButton::~AssignButton()
{
    listeners.clear();
}

void MappingMatrixGui::AssignButton::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void MappingMatrixGui::AssignButton::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void MappingMatrixGui::AssignButton::paint (juce::Graphics& g)
{
    if (static_cast<bool> (getProperties().getWithDefault (afw::gui::sDragHoveredIdentifier, false)))
        g.fillAll (juce::Colours::white.withAlpha (0.6f));
}

int MappingMatrixGui::AssignButton::destinationOf (const SourceDetails& details) const
{
    const auto id = details.sourceComponent->getComponentID();
    // Nine digits at most keep the value within an int.
    if (id.isEmpty() || !id.containsOnly ("0123456789") || id.length() > 9)
        return -1;

    // IDs count from 1: "3" gives destination 2, while "0" gives -1 and is rejected.
    const auto destination = id.getIntValue() - 1;
    return destination >= 0 && destination < owner.assignGuis.size() ? destination : -1;
}

bool MappingMatrixGui::AssignButton::isInterestedInDragSource (const SourceDetails& details)
{
    return afw::gui::isModulationDragFor (details, *this);
}

void MappingMatrixGui::AssignButton::itemDragEnter (const SourceDetails& details)
{
    notify ([&] (Listener& l) { l.itemDragEnter (details); });
}

void MappingMatrixGui::AssignButton::itemDragExit (const SourceDetails& details)
{
    notify ([&] (Listener& l) { l.itemDragExit (details); });
}

void MappingMatrixGui::AssignButton::itemDragMove (const SourceDetails& details)
{
    notify ([&] (Listener& l) { l.itemDragMove (details); });
}

void MappingMatrixGui::AssignButton::itemDropped (const SourceDetails& details)
{
    if (!isInterestedInDragSource (details))
        return;

    const auto destination = destinationOf (details);
    if (destination < 0)
        return;

    // Done before the listeners run, because one of them may delete this object.
    owner.makeAssignation (destination, getComponentID().getIntValue());

    notify ([&] (Listener& l) { l.itemDropped (details); });
}

void MappingMatrixGui::AssignButton::notify (const std::function<void (Listener&)>& call)
{
    juce::Component::BailOutChecker checker (this);
    // Iterates over a copy, so removals during a call cannot shift the indices.
    const auto registered = listeners;
    for (int i = registered.size(); --i >= 0;)
    {
        // Skips a listener that an earlier one removed.
        auto* listener = registered.getUnchecked (i);
        if (!listeners.contains (listener))
            continue;

        call (*listener);
        // Checked before the loop touches the listeners member again, which is gone if the call
        // deleted this target.
        if (checker.shouldBailOut())
            return;
    }
}
