/*
 * Passes a changed scale factor down through directly nested Scalable components, children first,
 * so a component's own layout runs after its children have the new factor.
 */
#include "editor/shell/Scalable.h"

#include <juce_gui_basics/juce_gui_basics.h>

void Scalable::setScaleFactor (float newScaleFactor)
{
    if (newScaleFactor == scaleFactor)
        return;

    scaleFactor = newScaleFactor;

    auto* component = dynamic_cast<juce::Component*> (this);
    if (component == nullptr)
        return;

    for (auto* child : component->getChildren())
        if (auto* scalable = dynamic_cast<Scalable*> (child))
            scalable->setScaleFactor (newScaleFactor);

    component->resized();
}
