#include "DrawableHolder.h"

#include "EditorProperties.h"

namespace
{
juce::Drawable* entryNamedBy (juce::Component& component, const juce::Identifier& property, DrawableHolder& holder)
{
    const int index = component.getProperties().getWithDefault (property, -1);
    return juce::isPositiveAndBelow (index, holder.drawables.size()) ? holder.drawables[index] : nullptr;
}
} // namespace

DrawableHolder::DrawableHolder() = default;

juce::Drawable* getDrawableLeftDefault (juce::Component& component, DrawableHolder& holder)
{
    return entryNamedBy (component, sDrawableLeftDefaultIdentifier, holder);
}

juce::Drawable* getDrawableLeftOn (juce::Component& component, DrawableHolder& holder)
{
    return entryNamedBy (component, sDrawableLeftOnIdentifier, holder);
}

juce::Drawable* getDrawableRightDefault (juce::Component& component, DrawableHolder& holder)
{
    return entryNamedBy (component, sDrawableRightDefaultIdentifier, holder);
}

juce::Drawable* getDrawableRightOn (juce::Component& component, DrawableHolder& holder)
{
    return entryNamedBy (component, sDrawableRightOnIdentifier, holder);
}
