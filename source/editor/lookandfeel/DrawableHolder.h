#pragma once

#include "editor/lookandfeel/Icon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// Every icon of the interface, parsed once per editor in a fixed order. Components store icon indices in their
// properties ("DrawableDefault", "DrawableOn", ...) and the look-and-feel looks them up here when it paints, so the
// order of the table is an interface shared by every component that sets those properties.
class DrawableHolder
{
public:
    // One exact-colour replacement: every fill and stroke of colour `from` becomes `to`.
    struct Recolouring
    {
        juce::Colour from, to;
    };

    // One row of the table. A single row adds its resource once, with its replacements applied in order. A
    // four-variant row adds four copies: as drawn, then mainControl turned sidebarOrange, sidebarOrange at 0.4 and
    // greyLinesButtons; a fifth copy of the last, with greyLinesButtons turned mainControl at 0.65, may follow.
    struct Row
    {
        enum class Kind
        {
            single,
            fourVariants,
            fourVariantsAndFifth
        };

        Icon first;           // the name of its first entry
        const char* resource; // a BinaryData resource name, e.g. "playdefault_svg"
        Kind kind;
        std::vector<Recolouring> recolourings; // single rows only

        int getNumEntries() const noexcept;
    };

    // The rows in index order: they make up the entries that Icon names.
    static const std::vector<Row>& getTable();

    // The replacements that make variant 1 to 3 of a four-variant row, and the fifth entry from variant 3.
    static Recolouring getVariantRecolouring (int variant);
    static Recolouring getFifthRecolouring();

    // Where the bytes of a resource come from: its data (null when there is none) and its size.
    using ResourceProvider = std::function<const char*(const char* resourceName, int& sizeInBytes)>;

    // Parses the compiled-in resources.
    DrawableHolder();
    // Parses what the provider gives; lets tests hand in damaged resources.
    explicit DrawableHolder (const ResourceProvider& provider);

    // The icons, each named after its resource. An entry is null when its resource could not be parsed, so later
    // indices keep their places.
    juce::OwnedArray<juce::Drawable> drawables;

    // The entry of that name (null when its resource was unreadable).
    juce::Drawable* get (Icon icon) const noexcept { return drawables[indexOf (icon)]; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableHolder)
};

// The icons of the two halves of a two-way toggle, read from the component's properties; null when the property is
// absent, negative or not below the number of entries.
juce::Drawable* getDrawableLeftDefault (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableLeftOn (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableRightDefault (juce::Component& component, DrawableHolder& holder);
juce::Drawable* getDrawableRightOn (juce::Component& component, DrawableHolder& holder);

// The icon that a component's property names; null under the same rules.
juce::Drawable* getDrawableNamedBy (juce::Component& component, const juce::Identifier& property,
                                    DrawableHolder& holder);
