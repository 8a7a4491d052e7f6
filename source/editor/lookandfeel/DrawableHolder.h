#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Every icon of the interface, parsed once per editor in a fixed order. Components store icon indices in their
// properties ("DrawableDefault", "DrawableOn", ...) and the look-and-feel looks them up here when it paints, so the
// order of the table is an interface shared by every component that sets those properties.
class DrawableHolder
{
public:
    DrawableHolder();

    // The icons; an entry may be null when its resource could not be parsed, so later indices keep their places.
    juce::OwnedArray<juce::Drawable> drawables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableHolder)
};

// The icons of the two halves of a two-way toggle, read from the component's properties; null when the property is
// absent, negative or not below the number of entries.
juce::Drawable* getDrawableLeftDefault (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableLeftOn (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableRightDefault (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableRightOn (juce::Component& component, DrawableHolder& holder);
