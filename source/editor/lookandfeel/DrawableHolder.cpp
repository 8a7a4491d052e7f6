/*
 * Turns a fixed table of rows into a flat array of drawables that is then looked up by position.
 * The constructor walks the rows once: it asks a provider for each row's bytes, parses them, and
 * appends one, four or five entries depending on the row's kind. Colour variants are made here by
 * recolouring parsed drawings, so one resource can serve several states. Afterwards the free
 * functions at the end read an index from a component's property and return the matching entry.
 * This works as long as the row order, the entries added per row and the numbering of Icon agree,
 * which the assertions check while the array grows.
 */
#include "DrawableHolder.h"

#include "BinaryData.h"
#include "Colors.h"
#include "EditorProperties.h"

namespace
{
using Row = DrawableHolder::Row;
using Kind = DrawableHolder::Row::Kind;

// The replacement list stays empty, so the constructor adds the parsed drawing unchanged.
Row asDrawn (Icon first, const char* resource)
{
    return { first, resource, Kind::single, {} };
}

// The constructor reads the replacement list for single rows alone, which is why the variant
// helpers below take none. The list is taken by value and moved into the row.
Row recoloured (Icon first, const char* resource, std::vector<DrawableHolder::Recolouring> recolourings)
{
    return { first, resource, Kind::single, std::move (recolourings) };
}

// Names just the first of four consecutive entries; the other three follow from its index plus 1,
// 2 and 3.
Row fourVariants (Icon first, const char* resource)
{
    return { first, resource, Kind::fourVariants, {} };
}

// Takes five consecutive places, with the fifth at the first index plus 4.
Row fourVariantsAndFifth (Icon first, const char* resource)
{
    return { first, resource, Kind::fourVariantsAndFifth, {} };
}

// Gives null for a resource that is missing, empty or not readable as an image or SVG, and leaves
// it to the caller to keep the places in the array.
std::unique_ptr<juce::Drawable> parse (const DrawableHolder::ResourceProvider& provider, const char* resource)
{
    // Starts at 0 so that a provider which returns data without setting a size is treated as
    // having none.
    int size = 0;
    const auto* data = provider (resource, size);
    if (data == nullptr || size <= 0)
        return {};

    auto drawable = juce::Drawable::createFromImageData (data, (size_t)size);
    if (drawable != nullptr)
        drawable->setName (resource);
    return drawable;
}

// Reads the property anew on each call, so a changed index takes effect at the next lookup. The
// holder keeps ownership of the result. Null can also mean that the index is valid but its
// resource failed to parse.
juce::Drawable* entryNamedBy (juce::Component& component, const juce::Identifier& property, DrawableHolder& holder)
{
    // The fallback is -1 because 0 is a real entry, the first row's icon; a component without the
    // property must not end up showing it.
    const int index = component.getProperties().getWithDefault (property, -1);
    return juce::isPositiveAndBelow (index, holder.drawables.size()) ? holder.drawables[index] : nullptr;
}
} // namespace

// Must match what the constructor appends for each kind, since an unreadable resource is padded
// with this many nulls.
int DrawableHolder::Row::getNumEntries() const noexcept
{
    switch (kind)
    {
        case Kind::single:
            return 1;
        case Kind::fourVariants:
            return 4;
        case Kind::fourVariantsAndFifth:
            return 5;
    }
    // Reached only if kind holds a value outside the enumerators.
    return 0;
}

const std::vector<DrawableHolder::Row>& DrawableHolder::getTable()
{
    // Built on first use: the palette's colours are initialised by then, whatever the order of static
    // initialisation.
    static const std::vector<Row> table = []
    {
        using namespace colors;
        // A replacement matches the whole colour including alpha, so black at 0.2 (alpha 51) and
        // black at 0.3 are different keys. A key that no part of the drawing uses changes nothing
        // and raises no error.
        const auto black02 = juce::Colours::black.withAlpha (0.2f);
        const auto black03 = juce::Colours::black.withAlpha (0.3f);
        // Both source colours go to the same target, which makes the button a single colour. The
        // black03 copy is captured by value.
        const auto postFxTo = [black03] (Icon icon, juce::Colour target) {
            return recoloured (icon, "postFxButton_svg", { { black03, target }, { sidebarAccent, target } });
        };

        // Position decides the index, so a row must be inserted, moved or removed together with
        // its names in Icon. For example, 18 single entries come before magnetConstant, so it
        // starts at 18 and fills 18 to 21; magnetOnClick then fills 22 to 26, and magnetOffClick
        // starts at 27.
        return std::vector<Row>{
            asDrawn (Icon::logo, "torvellogo_svg"),
            asDrawn (Icon::globalSwitchOn, "TorvelFerrane_svg"),
            recoloured (Icon::globalSwitchDefault, "TorvelFerrane_svg",
                        { { mainControl, mainControl.withAlpha (0.7f) } }),
            asDrawn (Icon::playDefault, "playdefault_svg"),
            asDrawn (Icon::playOn, "playActive_svg"),
            asDrawn (Icon::playHover, "playonHover_svg"),
            asDrawn (Icon::playOnHover, "playActiveHover_svg"),
            asDrawn (Icon::playDisabled, "playDisabled_svg"),
            asDrawn (Icon::sidebarPlayDefault, "playDefaultSidebar_svg"),
            asDrawn (Icon::sidebarPlayOn, "playActiveSidebar_svg"),
            asDrawn (Icon::sidebarPlayHover, "playOnHoverSidebar_svg"),
            asDrawn (Icon::sidebarPlayOnHover, "playActiveHoverSidebar_svg"),
            asDrawn (Icon::sidebarPlayDisabled, "playDisabledSidebar_svg"),
            recoloured (Icon::recordDefault, "recdefault_svg", { { sidebarOrange, mainControl } }),
            asDrawn (Icon::recordOn, "recactive_svg"),
            asDrawn (Icon::recordHover, "reconHover_svg"),
            asDrawn (Icon::recordOnHover, "recactiveHover_svg"),
            recoloured (Icon::recordDisabled, "recdefault_svg", { { sidebarOrange, greyLinesButtons } }),
            fourVariants (Icon::magnetConstant, "mouseConstant_svg"),
            fourVariantsAndFifth (Icon::magnetOnClick, "mouseClicked_svg"),
            fourVariantsAndFifth (Icon::magnetOffClick, "mouseNotClicked_svg"),
            fourVariants (Icon::pointer, "Statepointer_svg"),
            fourVariantsAndFifth (Icon::attract, "Stateattract_svg"),
            fourVariantsAndFifth (Icon::repel, "Staterepel_svg"),
            asDrawn (Icon::drawRecordDefault, "drawRecordOff_svg"),
            asDrawn (Icon::drawRecordOn, "drawRecordOn_svg"),
            asDrawn (Icon::drawRecordHover, "drawRecordOffHover_svg"),
            asDrawn (Icon::drawRecordOnHover, "drawRecordOnHover_svg"),
            fourVariants (Icon::moveTool, "Statemove_svg"),
            fourVariants (Icon::addPointTool, "StateaddPoint_svg"),
            fourVariants (Icon::removePointTool, "StateremovePoint_svg"),
            fourVariants (Icon::scaleTool, "Statescale_svg"),
            recoloured (Icon::loopDefault, "loop_svg", { { sidebarOrange, black02 } }),
            asDrawn (Icon::loopOn, "loop_svg"),
            recoloured (Icon::forwardDefault, "forward_svg", { { sidebarOrange, black02 } }),
            asDrawn (Icon::forwardOn, "forward_svg"),
            asDrawn (Icon::backwardsDefault, "backwards_svg"),
            recoloured (Icon::backwardsOn, "backwards_svg", { { black02, sidebarOrange } }),
            asDrawn (Icon::pendulumDefault, "pendulum_svg"),
            recoloured (Icon::pendulumOn, "pendulum_svg", { { black02, sidebarOrange } }),
            asDrawn (Icon::line, "Stateline_svg"),
            recoloured (Icon::lineOrange, "Stateline_svg", { { mainControl, sidebarOrange } }),
            asDrawn (Icon::circle, "Statecircle_svg"),
            recoloured (Icon::circleOrange, "Statecircle_svg", { { mainControl, sidebarOrange } }),
            fourVariants (Icon::cutRecording, "scissors_svg"),
            asDrawn (Icon::effectsPageDefault, "audioparametersslim_svg"),
            asDrawn (Icon::effectsPageOn, "audioparametersbold_svg"),
            recoloured (Icon::effectsPageHover, "audioparametersbold_svg",
                        { { mainControl, mainControl.withAlpha (0.8f) } }),
            asDrawn (Icon::pathPageDefault, "pathiconslim_svg"),
            asDrawn (Icon::pathPageOn, "pathiconbold_svg"),
            recoloured (Icon::pathPageHover, "pathiconbold_svg", { { mainControl, mainControl.withAlpha (0.8f) } }),
            asDrawn (Icon::settingsDefault, "configdefault_svg"),
            asDrawn (Icon::settingsOn, "configActive_svg"),
            asDrawn (Icon::settingsHover, "configonHover_svg"),
            asDrawn (Icon::settingsOnHover, "configActiveHover_svg"),
            asDrawn (Icon::trash, "trash_svg"),
            recoloured (Icon::trashOrange, "trash_svg", { { mainControl, sidebarOrange } }),
            asDrawn (Icon::cross, "cross_svg"),
            recoloured (Icon::crossOrange, "cross_svg", { { mainControl, sidebarOrange } }),
            asDrawn (Icon::limiterDefault, "shieldDefault_svg"),
            asDrawn (Icon::limiterOn, "shieldOn_svg"),
            recoloured (Icon::graphsDefault, "graphsbutton_svg", { { sidebarOrange, mainControl } }),
            asDrawn (Icon::graphsOn, "graphsbutton_svg"),
            asDrawn (Icon::graphsHover, "graphsbutton_svg"),
            recoloured (Icon::graphsGrey, "graphsbutton_svg", { { sidebarOrange, greyLinesButtons } }),
            asDrawn (Icon::postFxOn, "postFxButton_svg"),
            postFxTo (Icon::postFxDefault, sidebarOrange),
            postFxTo (Icon::postFxOnHover, sidebarOrange.withAlpha (0.4f)),
            postFxTo (Icon::postFxHover, greyLinesButtons),
            asDrawn (Icon::postFxDisabled, "postFxButton_svg"),
            asDrawn (Icon::crossoverDefault, "crossovericon_svg"),
            recoloured (Icon::crossoverDisabled, "crossovericon_svg",
                        { { mainControl, mainControl.withAlpha (0.3f) } }),
            asDrawn (Icon::numberBadge, "numberLabel_svg"),
            asDrawn (Icon::tooltipsDefault, "infooff_svg"),
            asDrawn (Icon::tooltipsOn, "infohover_svg"),
            asDrawn (Icon::tooltipsHover, "info_on_svg"),
            asDrawn (Icon::tooltipsOnHover, "infohoveron_svg"),
            asDrawn (Icon::modulationFieldArrows, "arrowsUpdown_svg"),
            asDrawn (Icon::numericFieldArrows, "arrowUpDownBis_svg"),
            asDrawn (Icon::previousPreset, "btnleft_svg"),
            asDrawn (Icon::previousPresetHover, "leftOnHover_svg"),
            asDrawn (Icon::nextPreset, "btnright_svg"),
            asDrawn (Icon::nextPresetHover, "rightOnHover_svg"),
            asDrawn (Icon::presetBrowser, "btnsearch_svg"),
            asDrawn (Icon::presetBrowserHover, "searchonhover_svg"),
            asDrawn (Icon::savePreset, "btnsave_svg"),
            asDrawn (Icon::savePresetHover, "saveOnHover_svg"),
        };
    }();
    return table;
}

// Variant 0 is the drawing as it is and has no replacement, so numbering starts at 1. Variant 2,
// for example, reads targets[1], sidebarOrange at 0.4.
DrawableHolder::Recolouring DrawableHolder::getVariantRecolouring (int variant)
{
    jassert (variant >= 1 && variant <= 3);
    const juce::Colour targets[] = { colors::sidebarOrange, colors::sidebarOrange.withAlpha (0.4f),
                                     colors::greyLinesButtons };
    // The clamp keeps the array access in range in builds where the assertion is compiled out: 0
    // is read as 1, and 7 as 3.
    return { colors::mainControl, targets[juce::jlimit (1, 3, variant) - 1] };
}

// Expects variant 3 as its input, where the mainControl parts have already become
// greyLinesButtons. Parts that were greyLinesButtons in the resource itself change along with
// them.
DrawableHolder::Recolouring DrawableHolder::getFifthRecolouring()
{
    return { colors::greyLinesButtons, colors::mainControl.withAlpha (0.65f) };
}

DrawableHolder::DrawableHolder()
    : DrawableHolder (BinaryData::getNamedResource)
{
}

// The provider is used only during construction and is not kept.
DrawableHolder::DrawableHolder (const ResourceProvider& provider)
{
    for (const auto& row : getTable())
    {
        // Checked before the row adds anything, so a mismatch stops at the first row that is out
        // of step. Without assertions the shift would go unnoticed and later names would give the
        // wrong icons.
        jassert (drawables.size() == indexOf (row.first));
        // Rows that share a resource each parse it again, so recolouring one row's drawing cannot
        // affect another's.
        auto drawable = parse (provider, row.resource);
        if (drawable == nullptr)
        {
            // An unreadable resource still takes its places, so every later index means the same icon.
            for (int i = 0; i < row.getNumEntries(); ++i)
                drawables.add (nullptr);
            continue;
        }

        if (row.kind == Row::Kind::single)
        {
            // Applied one after another to the same drawing: if one replacement's target equals
            // the source of a later one, those parts change twice.
            for (const auto& [from, to] : row.recolourings)
                drawable->replaceColour (from, to);
            drawables.add (std::move (drawable));
            continue;
        }

        for (int variant = 0; variant < 4; ++variant)
        {
            // Each variant starts from the untouched parsed drawing. Recolouring in a chain would
            // fail, because after variant 1 no mainControl is left for variant 2 to find. The
            // parsed original is discarded when the row is done.
            auto copy = drawable->createCopy();
            if (variant > 0)
            {
                const auto [from, to] = getVariantRecolouring (variant);
                copy->replaceColour (from, to);
            }
            drawables.add (std::move (copy));
        }

        if (row.kind == Row::Kind::fourVariantsAndFifth)
        {
            // The last entry at this point is variant 3, which the loop above has just added, so
            // this step has to come directly after it.
            auto fifth = drawables.getLast()->createCopy();
            const auto [from, to] = getFifthRecolouring();
            fifth->replaceColour (from, to);
            drawables.add (std::move (fifth));
        }
    }
    // Catches rows missing from the end of the table or a wrong entry count in the last row, which
    // the check at the start of each row cannot see.
    jassert (drawables.size() == indexOf (Icon::count));
}

// This and the three functions after it differ only in the property they read. The returned
// drawable belongs to the holder and must not be deleted or kept beyond it.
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

// For callers that choose the property themselves; the lookup is the same as in the four functions
// above.
juce::Drawable* getDrawableNamedBy (juce::Component& component, const juce::Identifier& property,
                                    DrawableHolder& holder)
{
    return entryNamedBy (component, property, holder);
}
