/*
 * Decides from the drag's source component alone whether a target may take it; the drag's
 * description is not consulted.
 */
#include "afw_gui/ModulationDragSource.h"

#include "afw_gui/ComponentProperties.h"

namespace afw::gui
{
bool isModulationDragFor (const juce::DragAndDropTarget::SourceDetails& details, const juce::Component& target)
{
    // The details hold a weak reference, which reads null once the source is deleted.
    auto* source = details.sourceComponent.get();
    if (source == nullptr || !static_cast<bool> (source->getProperties().getWithDefault (sModulatedIdentifier, false)))
        return false;

    return juce::DragAndDropContainer::findParentDragContainerFor (source) ==
           juce::DragAndDropContainer::findParentDragContainerFor (const_cast<juce::Component*> (&target));
}
} // namespace afw::gui
