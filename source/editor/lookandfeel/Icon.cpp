/*
 * Writes icon choices into a component's properties as table indices, with setIcons passing each
 * icon through setIcon.
 */
#include "editor/lookandfeel/Icon.h"

#include "editor/lookandfeel/EditorProperties.h"

void setIcons (juce::Component& component, const IconStates& icons)
{
    setIcon (component, sDrawableDefaultIdentifier, icons.normal);
    // An empty optional is skipped, not written as -1, so an icon set earlier for that state
    // survives.
    const std::pair<const juce::Identifier*, std::optional<Icon>> states[] = {
        { &sDrawableOnIdentifier, icons.on },
        { &sDrawableHoverIdentifier, icons.hover },
        { &sDrawableOnHoverIdentifier, icons.onHover },
        { &sDrawableDisabledIdentifier, icons.disabled },
    };
    for (const auto& [property, icon] : states)
        if (icon.has_value())
            setIcon (component, *property, *icon);
}

void setIcon (juce::Component& component, const juce::Identifier& property, Icon icon)
{
    // Stores the enumerator's position: Icon::playOn is fifth, so 4.
    component.getProperties().set (property, indexOf (icon));
}
