#include "DrawableHolder.h"

#include "BinaryData.h"
#include "Colors.h"
#include "EditorProperties.h"

namespace
{
using Row = DrawableHolder::Row;
using Kind = DrawableHolder::Row::Kind;

Row asDrawn (const char* resource)
{
    return { resource, Kind::single, {} };
}

Row recoloured (const char* resource, std::vector<DrawableHolder::Recolouring> recolourings)
{
    return { resource, Kind::single, std::move (recolourings) };
}

Row fourVariants (const char* resource)
{
    return { resource, Kind::fourVariants, {} };
}

Row fourVariantsAndFifth (const char* resource)
{
    return { resource, Kind::fourVariantsAndFifth, {} };
}

std::unique_ptr<juce::Drawable> parse (const DrawableHolder::ResourceProvider& provider, const char* resource)
{
    int size = 0;
    const auto* data = provider (resource, size);
    if (data == nullptr || size <= 0)
        return {};

    auto drawable = juce::Drawable::createFromImageData (data, (size_t)size);
    if (drawable != nullptr)
        drawable->setName (resource);
    return drawable;
}

juce::Drawable* entryNamedBy (juce::Component& component, const juce::Identifier& property, DrawableHolder& holder)
{
    const int index = component.getProperties().getWithDefault (property, -1);
    return juce::isPositiveAndBelow (index, holder.drawables.size()) ? holder.drawables[index] : nullptr;
}
} // namespace

int DrawableHolder::Row::getNumEntries() const noexcept
{
    switch (kind)
    {
        case Kind::single: return 1;
        case Kind::fourVariants: return 4;
        case Kind::fourVariantsAndFifth: return 5;
    }
    return 0;
}

const std::vector<DrawableHolder::Row>& DrawableHolder::getTable()
{
    // Built on first use: the palette's colours are initialised by then, whatever the order of static
    // initialisation.
    static const std::vector<Row> table = []
    {
        using namespace colors;
        const auto black02 = juce::Colours::black.withAlpha (0.2f);
        const auto black03 = juce::Colours::black.withAlpha (0.3f);
        const auto postFxTo = [black03] (juce::Colour target) {
            return recoloured ("postFxButton_svg", { { black03, target }, { sidebarAccent, target } });
        };

        return std::vector<Row> {
            asDrawn ("torvellogo_svg"),                                                   // 0
            asDrawn ("TorvelFerrane_svg"),                                                // 1
            recoloured ("TorvelFerrane_svg", { { mainControl, mainControl.withAlpha (0.7f) } }),
            asDrawn ("playdefault_svg"),                                                  // 3
            asDrawn ("playActive_svg"),
            asDrawn ("playonHover_svg"),
            asDrawn ("playActiveHover_svg"),
            asDrawn ("playDisabled_svg"),
            asDrawn ("playDefaultSidebar_svg"),                                           // 8
            asDrawn ("playActiveSidebar_svg"),
            asDrawn ("playOnHoverSidebar_svg"),
            asDrawn ("playActiveHoverSidebar_svg"),
            asDrawn ("playDisabledSidebar_svg"),
            recoloured ("recdefault_svg", { { sidebarOrange, mainControl } }),            // 13
            asDrawn ("recactive_svg"),
            asDrawn ("reconHover_svg"),
            asDrawn ("recactiveHover_svg"),
            recoloured ("recdefault_svg", { { sidebarOrange, greyLinesButtons } }),       // 17
            fourVariants ("mouseConstant_svg"),                                           // 18
            fourVariantsAndFifth ("mouseClicked_svg"),                                    // 22
            fourVariantsAndFifth ("mouseNotClicked_svg"),                                 // 27
            fourVariants ("Statepointer_svg"),                                            // 32
            fourVariantsAndFifth ("Stateattract_svg"),                                    // 36
            fourVariantsAndFifth ("Staterepel_svg"),                                      // 41
            asDrawn ("drawRecordOff_svg"),                                                // 46
            asDrawn ("drawRecordOn_svg"),
            asDrawn ("drawRecordOffHover_svg"),
            asDrawn ("drawRecordOnHover_svg"),
            fourVariants ("Statemove_svg"),                                               // 50
            fourVariants ("StateaddPoint_svg"),                                           // 54
            fourVariants ("StateremovePoint_svg"),                                        // 58
            fourVariants ("Statescale_svg"),                                              // 62
            recoloured ("loop_svg", { { sidebarOrange, black02 } }),                      // 66
            asDrawn ("loop_svg"),
            recoloured ("forward_svg", { { sidebarOrange, black02 } }),                   // 68
            asDrawn ("forward_svg"),
            asDrawn ("backwards_svg"),                                                    // 70
            recoloured ("backwards_svg", { { black02, sidebarOrange } }),
            asDrawn ("pendulum_svg"),                                                     // 72
            recoloured ("pendulum_svg", { { black02, sidebarOrange } }),
            asDrawn ("Stateline_svg"),                                                    // 74
            recoloured ("Stateline_svg", { { mainControl, sidebarOrange } }),
            asDrawn ("Statecircle_svg"),                                                  // 76
            recoloured ("Statecircle_svg", { { mainControl, sidebarOrange } }),
            fourVariants ("scissors_svg"),                                                // 78
            asDrawn ("audioparametersslim_svg"),                                          // 82
            asDrawn ("audioparametersbold_svg"),
            recoloured ("audioparametersbold_svg", { { mainControl, mainControl.withAlpha (0.8f) } }),
            asDrawn ("pathiconslim_svg"),                                                 // 85
            asDrawn ("pathiconbold_svg"),
            recoloured ("pathiconbold_svg", { { mainControl, mainControl.withAlpha (0.8f) } }),
            asDrawn ("configdefault_svg"),                                                // 88
            asDrawn ("configActive_svg"),
            asDrawn ("configonHover_svg"),
            asDrawn ("configActiveHover_svg"),
            asDrawn ("trash_svg"),                                                        // 92
            recoloured ("trash_svg", { { mainControl, sidebarOrange } }),
            asDrawn ("cross_svg"),                                                        // 94
            recoloured ("cross_svg", { { mainControl, sidebarOrange } }),
            asDrawn ("shieldDefault_svg"),                                                // 96
            asDrawn ("shieldOn_svg"),
            recoloured ("graphsbutton_svg", { { sidebarOrange, mainControl } }),          // 98
            asDrawn ("graphsbutton_svg"),
            asDrawn ("graphsbutton_svg"),
            recoloured ("graphsbutton_svg", { { sidebarOrange, greyLinesButtons } }),
            asDrawn ("postFxButton_svg"),                                                 // 102
            postFxTo (sidebarOrange),
            postFxTo (sidebarOrange.withAlpha (0.4f)),
            postFxTo (greyLinesButtons),
            asDrawn ("postFxButton_svg"),
            asDrawn ("crossovericon_svg"),                                                // 107
            recoloured ("crossovericon_svg", { { mainControl, mainControl.withAlpha (0.3f) } }),
            asDrawn ("numberLabel_svg"),                                                  // 109
            asDrawn ("infooff_svg"),                                                      // 110
            asDrawn ("infohover_svg"),
            asDrawn ("info_on_svg"),
            asDrawn ("infohoveron_svg"),
            asDrawn ("arrowsUpdown_svg"),                                                 // 114
            asDrawn ("arrowUpDownBis_svg"),
            asDrawn ("btnleft_svg"),                                                      // 116
            asDrawn ("leftOnHover_svg"),
            asDrawn ("btnright_svg"),
            asDrawn ("rightOnHover_svg"),
            asDrawn ("btnsearch_svg"),
            asDrawn ("searchonhover_svg"),
            asDrawn ("btnsave_svg"),
            asDrawn ("saveOnHover_svg"),                                                  // 123
        };
    }();
    return table;
}

DrawableHolder::Recolouring DrawableHolder::getVariantRecolouring (int variant)
{
    jassert (variant >= 1 && variant <= 3);
    const juce::Colour targets[] = { colors::sidebarOrange, colors::sidebarOrange.withAlpha (0.4f),
                                     colors::greyLinesButtons };
    return { colors::mainControl, targets[juce::jlimit (1, 3, variant) - 1] };
}

DrawableHolder::Recolouring DrawableHolder::getFifthRecolouring()
{
    return { colors::greyLinesButtons, colors::mainControl.withAlpha (0.65f) };
}

DrawableHolder::DrawableHolder() : DrawableHolder (BinaryData::getNamedResource) {}

DrawableHolder::DrawableHolder (const ResourceProvider& provider)
{
    for (const auto& row : getTable())
    {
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
            for (const auto& [from, to] : row.recolourings)
                drawable->replaceColour (from, to);
            drawables.add (std::move (drawable));
            continue;
        }

        for (int variant = 0; variant < 4; ++variant)
        {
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
            auto fifth = drawables.getLast()->createCopy();
            const auto [from, to] = getFifthRecolouring();
            fifth->replaceColour (from, to);
            drawables.add (std::move (fifth));
        }
    }
    jassert (drawables.size() == 124);
}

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

juce::Drawable* getDrawableNamedBy (juce::Component& component, const juce::Identifier& property,
                                    DrawableHolder& holder)
{
    return entryNamedBy (component, property, holder);
}
