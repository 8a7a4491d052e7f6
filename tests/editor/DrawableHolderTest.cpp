#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/DrawableHolder.h"
#include "editor/lookandfeel/EditorProperties.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The solid colours of a drawing's fills and strokes, in tree order.
void collectColours (const juce::Component& component, std::vector<juce::uint32>& colours)
{
    if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (&component))
    {
        for (const auto* fill : { &shape->getFill(), &shape->getStrokeFill() })
            if (fill->isColour())
                colours.push_back (fill->colour.getARGB());
    }
    for (const auto* child : component.getChildren())
        collectColours (*child, colours);
}

std::vector<juce::uint32> coloursOf (const juce::Drawable* drawable)
{
    std::vector<juce::uint32> colours;
    if (drawable != nullptr)
        collectColours (*drawable, colours);
    return colours;
}

// Every resource of the table, a damaged one given in place of any resource named in `damaged`.
DrawableHolder::ResourceProvider damaging (juce::StringArray damaged)
{
    return [damaged] (const char* name, int& size) -> const char*
    {
        static const char garbage[] = "<svg><path d=";
        if (damaged.contains (name))
        {
            size = (int)sizeof (garbage) - 1;
            return garbage;
        }
        return BinaryData::getNamedResource (name, size);
    };
}

// One holder for the whole suite: parsing 124 icons is the slow part.
class DrawableHolderTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { holder = std::make_unique<DrawableHolder>(); }
    static void TearDownTestSuite() { holder.reset(); }
    static inline std::unique_ptr<DrawableHolder> holder;
};
} // namespace

TEST_F (DrawableHolderTest, HoldsAllEntriesInTheirOrder)
{
    // Each run of entries from its first index: the indices are the interface the components rely on.
    const struct
    {
        int first;
        const char* resource;
        int count;
    } runs[] = {
        { 0, "torvellogo_svg", 1 },           { 1, "TorvelFerrane_svg", 2 },       { 3, "playdefault_svg", 1 },
        { 4, "playActive_svg", 1 },           { 5, "playonHover_svg", 1 },         { 6, "playActiveHover_svg", 1 },
        { 7, "playDisabled_svg", 1 },         { 8, "playDefaultSidebar_svg", 1 },  { 9, "playActiveSidebar_svg", 1 },
        { 10, "playOnHoverSidebar_svg", 1 },  { 11, "playActiveHoverSidebar_svg", 1 },
        { 12, "playDisabledSidebar_svg", 1 }, { 13, "recdefault_svg", 1 },         { 14, "recactive_svg", 1 },
        { 15, "reconHover_svg", 1 },          { 16, "recactiveHover_svg", 1 },     { 17, "recdefault_svg", 1 },
        { 18, "mouseConstant_svg", 4 },       { 22, "mouseClicked_svg", 5 },       { 27, "mouseNotClicked_svg", 5 },
        { 32, "Statepointer_svg", 4 },        { 36, "Stateattract_svg", 5 },       { 41, "Staterepel_svg", 5 },
        { 46, "drawRecordOff_svg", 1 },       { 47, "drawRecordOn_svg", 1 },       { 48, "drawRecordOffHover_svg", 1 },
        { 49, "drawRecordOnHover_svg", 1 },   { 50, "Statemove_svg", 4 },          { 54, "StateaddPoint_svg", 4 },
        { 58, "StateremovePoint_svg", 4 },    { 62, "Statescale_svg", 4 },         { 66, "loop_svg", 2 },
        { 68, "forward_svg", 2 },             { 70, "backwards_svg", 2 },          { 72, "pendulum_svg", 2 },
        { 74, "Stateline_svg", 2 },           { 76, "Statecircle_svg", 2 },        { 78, "scissors_svg", 4 },
        { 82, "audioparametersslim_svg", 1 }, { 83, "audioparametersbold_svg", 2 }, { 85, "pathiconslim_svg", 1 },
        { 86, "pathiconbold_svg", 2 },        { 88, "configdefault_svg", 1 },      { 89, "configActive_svg", 1 },
        { 90, "configonHover_svg", 1 },       { 91, "configActiveHover_svg", 1 },  { 92, "trash_svg", 2 },
        { 94, "cross_svg", 2 },               { 96, "shieldDefault_svg", 1 },      { 97, "shieldOn_svg", 1 },
        { 98, "graphsbutton_svg", 4 },        { 102, "postFxButton_svg", 5 },      { 107, "crossovericon_svg", 2 },
        { 109, "numberLabel_svg", 1 },        { 110, "infooff_svg", 1 },           { 111, "infohover_svg", 1 },
        { 112, "info_on_svg", 1 },            { 113, "infohoveron_svg", 1 },       { 114, "arrowsUpdown_svg", 1 },
        { 115, "arrowUpDownBis_svg", 1 },     { 116, "btnleft_svg", 1 },           { 117, "leftOnHover_svg", 1 },
        { 118, "btnright_svg", 1 },           { 119, "rightOnHover_svg", 1 },      { 120, "btnsearch_svg", 1 },
        { 121, "searchonhover_svg", 1 },      { 122, "btnsave_svg", 1 },           { 123, "saveOnHover_svg", 1 },
    };

    ASSERT_EQ (holder->drawables.size(), 124);
    int next = 0;
    for (const auto& run : runs)
    {
        ASSERT_EQ (run.first, next) << run.resource;
        for (int i = run.first; i < run.first + run.count; ++i)
        {
            const auto* drawable = holder->drawables[i];
            ASSERT_NE (drawable, nullptr) << i;
            EXPECT_EQ (drawable->getName(), juce::String (run.resource)) << i;
            EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << i;
        }
        next = run.first + run.count;
    }
    EXPECT_EQ (next, 124);

    // The table's own count agrees with what it builds.
    int entries = 0;
    for (const auto& row : DrawableHolder::getTable())
        entries += row.getNumEntries();
    EXPECT_EQ (entries, 124);
}

// The artwork keeps the palette: every replacement the table makes finds its colour in the resource (a colour the
// artist missed would leave an icon unchanged in one of its states).
TEST (DrawableHolder, EveryRecolouringReplacesAColourOfItsResource)
{
    for (const auto& row : DrawableHolder::getTable())
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (row.resource, size);
        ASSERT_NE (data, nullptr) << row.resource;
        auto drawable = juce::Drawable::createFromImageData (data, (size_t)size);
        ASSERT_NE (drawable, nullptr) << row.resource;

        if (row.kind == DrawableHolder::Row::Kind::single)
        {
            for (const auto& [from, to] : row.recolourings)
                EXPECT_TRUE (drawable->replaceColour (from, to))
                    << row.resource << ": no " << from.toDisplayString (true);
        }
        else
        {
            for (int variant = 1; variant <= 3; ++variant)
            {
                const auto [from, to] = DrawableHolder::getVariantRecolouring (variant);
                EXPECT_TRUE (drawable->createCopy()->replaceColour (from, to)) << row.resource << " " << variant;
            }
        }
    }
}

// The variants replace exactly the control colour and leave every other colour as drawn.
TEST_F (DrawableHolderTest, VariantsRecolourOnlyTheControlColour)
{
    const auto mainControl = colors::mainControl.getARGB();
    const struct
    {
        int base, entry;
        juce::uint32 replacement;
    } cases[] = {
        { 18, 19, 0xffef6e6e },                                     // mouseConstant, variant 1
        { 18, 20, colors::sidebarOrange.withAlpha (0.4f).getARGB() }, // variant 2
        { 18, 21, 0x33000000 },                                     // variant 3
        { 22, 26, colors::mainControl.withAlpha (0.65f).getARGB() }, // mouseClicked, fifth entry
        { 41, 45, colors::mainControl.withAlpha (0.65f).getARGB() }, // Staterepel, fifth entry
        { 78, 81, 0x33000000 },                                     // scissors, variant 3
    };
    for (const auto& [base, entry, replacement] : cases)
    {
        const auto drawn = coloursOf (holder->drawables[base]);
        const auto variant = coloursOf (holder->drawables[entry]);
        ASSERT_EQ (drawn.size(), variant.size()) << entry;
        ASSERT_NE (std::count (drawn.begin(), drawn.end(), mainControl), 0) << base;
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ (variant[i], drawn[i] == mainControl ? replacement : drawn[i]) << entry << " colour " << i;
    }

    // A single row applies its replacements in order: the default pre/post switch keeps none of the two colours.
    for (const auto colour : coloursOf (holder->drawables[103]))
    {
        EXPECT_NE (colour, juce::Colours::black.withAlpha (0.3f).getARGB());
        EXPECT_NE (colour, colors::sidebarAccent.getARGB());
    }
    EXPECT_EQ (coloursOf (holder->drawables[99]), coloursOf (holder->drawables[100]));
}

TEST (DrawableHolder, AnUnreadableResourceLeavesEmptyEntriesInItsPlaces)
{
    const DrawableHolder damaged (damaging ({ "Stateattract_svg", "mouseConstant_svg", "numberLabel_svg" }));
    ASSERT_EQ (damaged.drawables.size(), 124);
    for (int i = 0; i < 124; ++i)
    {
        const bool empty = (i >= 18 && i <= 21) || (i >= 36 && i <= 40) || i == 109;
        EXPECT_EQ (damaged.drawables[i] == nullptr, empty) << i;
    }
    EXPECT_EQ (damaged.drawables[35]->getName(), "Statepointer_svg");
    EXPECT_EQ (damaged.drawables[41]->getName(), "Staterepel_svg");
    EXPECT_EQ (damaged.drawables[123]->getName(), "saveOnHover_svg");

    // A missing resource counts as unreadable.
    const DrawableHolder missing ([] (const char*, int& size) -> const char* { size = 0; return nullptr; });
    ASSERT_EQ (missing.drawables.size(), 124);
    EXPECT_EQ (missing.drawables.getFirst(), nullptr);
}

TEST_F (DrawableHolderTest, TwoWayToggleGettersReadTheirPropertyAndRejectBadIndices)
{
    juce::Component toggle;
    const std::pair<std::function<juce::Drawable* (juce::Component&, DrawableHolder&)>, juce::Identifier> getters[] = {
        { getDrawableLeftDefault, sDrawableLeftDefaultIdentifier },
        { getDrawableLeftOn, sDrawableLeftOnIdentifier },
        { getDrawableRightDefault, sDrawableRightDefaultIdentifier },
        { getDrawableRightOn, sDrawableRightOnIdentifier },
    };
    for (const auto& [getter, property] : getters)
    {
        toggle.getProperties().clear();
        EXPECT_EQ (getter (toggle, *holder), nullptr) << property.toString(); // absent
        for (const auto bad : { -1, -5, 124, 1000 })
        {
            toggle.getProperties().set (property, bad);
            EXPECT_EQ (getter (toggle, *holder), nullptr) << property.toString() << " " << bad;
        }
        for (const auto good : { 0, 75, 123 })
        {
            toggle.getProperties().set (property, good);
            EXPECT_EQ (getter (toggle, *holder), holder->drawables[good]) << property.toString() << " " << good;
        }
    }
    // Each getter reads its own property only.
    toggle.getProperties().clear();
    toggle.getProperties().set (sDrawableRightOnIdentifier, 77);
    EXPECT_EQ (getDrawableLeftDefault (toggle, *holder), nullptr);
    EXPECT_EQ (getDrawableRightOn (toggle, *holder), holder->drawables[77]);
}
