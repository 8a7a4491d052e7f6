/*
 * Checks the icon table of DrawableHolder against the embedded SVG resources: order and naming,
 * recolouring, the result of unreadable data, and the toggle getters that find an icon through a
 * component property. The fixture tests read one shared holder built from the real resources, so
 * they depend on it staying unaltered; the plain tests walk the static table or build holders of
 * their own from a substituted resource provider. Colours are compared by flattening a drawing
 * into a list of ARGB values, which lets two drawings of the same structure be matched position by
 * position.
 */
#include "editor/lookandfeel/DrawableHolder.h"
#include "BinaryData.h"
#include "editor/lookandfeel/Colors.h"
#include "editor/lookandfeel/EditorProperties.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The solid colours of a drawing's fills and strokes, in tree order.
void collectColours (const juce::Component& component, std::vector<juce::uint32>& colours)
{
    // Fills and strokes belong to DrawableShape; other components in the tree fail the cast, which
    // gives null, and contribute only through their children.
    if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (&component))
    {
        // The fill comes before the stroke, and gradients or images are skipped. The stroke colour
        // is added without looking at the stroke's width, so a shape with two solid colours gives
        // two entries even if no outline is visible.
        for (const auto* fill : { &shape->getFill(), &shape->getStrokeFill() })
            if (fill->isColour())
                colours.push_back (fill->colour.getARGB());
    }
    // Children follow their parent, depth first. Comparing lists by position relies on this fixed
    // order.
    for (const auto* child : component.getChildren())
        collectColours (*child, colours);
}

std::vector<juce::uint32> coloursOf (const juce::Drawable* drawable)
{
    std::vector<juce::uint32> colours;
    // A null drawable gives an empty list, so a missing icon shows up as a size mismatch in the
    // caller and not as a crash.
    if (drawable != nullptr)
        collectColours (*drawable, colours);
    return colours;
}

// Every resource of the table, a damaged one given in place of any resource named in `damaged`.
DrawableHolder::ResourceProvider damaging (juce::StringArray damaged)
{
    // The names are captured by value because the provider is called after this function has
    // returned and its parameter is gone.
    return [damaged] (const char* name, int& size) -> const char*
    {
        // Static, since the caller reads the bytes after the lambda has returned. The text stops
        // in the middle of an attribute, so it cannot be parsed as XML.
        static const char garbage[] = "<svg><path d=";
        if (damaged.contains (name))
        {
            // sizeof counts the terminating null, which is not part of the data: 14 bytes in the
            // array, 13 reported.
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
    // Runs once before the first test of the suite, so the tests share one parse of the artwork.
    static void SetUpTestSuite() { holder = std::make_unique<DrawableHolder>(); }
    // Frees the drawables while the test program is still running, not during static destruction.
    static void TearDownTestSuite() { holder.reset(); }
    // Null until SetUpTestSuite has run. It is static because googletest creates a new fixture
    // object for each test.
    static inline std::unique_ptr<DrawableHolder> holder;
};
} // namespace

// Every name, with the resource its picture comes from: a name cannot drift away from its picture, nor the table
// from the order the components rely on.
TEST_F (DrawableHolderTest, EachNameShowsItsResource)
{
    // The position in this list is the expected index: logo is 0, globalSwitchOn is 1,
    // magnetConstant is 18. An icon added to the enum needs its line at the same place here. Names
    // that share a resource are separate entries, usually told apart by their colours.
    const std::pair<Icon, const char*> names[] = {
        { Icon::logo, "torvellogo_svg" },
        { Icon::globalSwitchOn, "TorvelFerrane_svg" },
        { Icon::globalSwitchDefault, "TorvelFerrane_svg" },
        { Icon::playDefault, "playdefault_svg" },
        { Icon::playOn, "playActive_svg" },
        { Icon::playHover, "playonHover_svg" },
        { Icon::playOnHover, "playActiveHover_svg" },
        { Icon::playDisabled, "playDisabled_svg" },
        { Icon::sidebarPlayDefault, "playDefaultSidebar_svg" },
        { Icon::sidebarPlayOn, "playActiveSidebar_svg" },
        { Icon::sidebarPlayHover, "playOnHoverSidebar_svg" },
        { Icon::sidebarPlayOnHover, "playActiveHoverSidebar_svg" },
        { Icon::sidebarPlayDisabled, "playDisabledSidebar_svg" },
        { Icon::recordDefault, "recdefault_svg" },
        { Icon::recordOn, "recactive_svg" },
        { Icon::recordHover, "reconHover_svg" },
        { Icon::recordOnHover, "recactiveHover_svg" },
        { Icon::recordDisabled, "recdefault_svg" },
        { Icon::magnetConstant, "mouseConstant_svg" },
        { Icon::magnetConstantOrange, "mouseConstant_svg" },
        { Icon::magnetConstantFaintOrange, "mouseConstant_svg" },
        { Icon::magnetConstantGrey, "mouseConstant_svg" },
        { Icon::magnetOnClick, "mouseClicked_svg" },
        { Icon::magnetOnClickOrange, "mouseClicked_svg" },
        { Icon::magnetOnClickFaintOrange, "mouseClicked_svg" },
        { Icon::magnetOnClickGrey, "mouseClicked_svg" },
        { Icon::magnetOnClickSoft, "mouseClicked_svg" },
        { Icon::magnetOffClick, "mouseNotClicked_svg" },
        { Icon::magnetOffClickOrange, "mouseNotClicked_svg" },
        { Icon::magnetOffClickFaintOrange, "mouseNotClicked_svg" },
        { Icon::magnetOffClickGrey, "mouseNotClicked_svg" },
        { Icon::magnetOffClickSoft, "mouseNotClicked_svg" },
        { Icon::pointer, "Statepointer_svg" },
        { Icon::pointerOrange, "Statepointer_svg" },
        { Icon::pointerFaintOrange, "Statepointer_svg" },
        { Icon::pointerGrey, "Statepointer_svg" },
        { Icon::attract, "Stateattract_svg" },
        { Icon::attractOrange, "Stateattract_svg" },
        { Icon::attractFaintOrange, "Stateattract_svg" },
        { Icon::attractGrey, "Stateattract_svg" },
        { Icon::attractSoft, "Stateattract_svg" },
        { Icon::repel, "Staterepel_svg" },
        { Icon::repelOrange, "Staterepel_svg" },
        { Icon::repelFaintOrange, "Staterepel_svg" },
        { Icon::repelGrey, "Staterepel_svg" },
        { Icon::repelSoft, "Staterepel_svg" },
        { Icon::drawRecordDefault, "drawRecordOff_svg" },
        { Icon::drawRecordOn, "drawRecordOn_svg" },
        { Icon::drawRecordHover, "drawRecordOffHover_svg" },
        { Icon::drawRecordOnHover, "drawRecordOnHover_svg" },
        { Icon::moveTool, "Statemove_svg" },
        { Icon::moveToolOrange, "Statemove_svg" },
        { Icon::moveToolFaintOrange, "Statemove_svg" },
        { Icon::moveToolGrey, "Statemove_svg" },
        { Icon::addPointTool, "StateaddPoint_svg" },
        { Icon::addPointToolOrange, "StateaddPoint_svg" },
        { Icon::addPointToolFaintOrange, "StateaddPoint_svg" },
        { Icon::addPointToolGrey, "StateaddPoint_svg" },
        { Icon::removePointTool, "StateremovePoint_svg" },
        { Icon::removePointToolOrange, "StateremovePoint_svg" },
        { Icon::removePointToolFaintOrange, "StateremovePoint_svg" },
        { Icon::removePointToolGrey, "StateremovePoint_svg" },
        { Icon::scaleTool, "Statescale_svg" },
        { Icon::scaleToolOrange, "Statescale_svg" },
        { Icon::scaleToolFaintOrange, "Statescale_svg" },
        { Icon::scaleToolGrey, "Statescale_svg" },
        { Icon::loopDefault, "loop_svg" },
        { Icon::loopOn, "loop_svg" },
        { Icon::forwardDefault, "forward_svg" },
        { Icon::forwardOn, "forward_svg" },
        { Icon::backwardsDefault, "backwards_svg" },
        { Icon::backwardsOn, "backwards_svg" },
        { Icon::pendulumDefault, "pendulum_svg" },
        { Icon::pendulumOn, "pendulum_svg" },
        { Icon::line, "Stateline_svg" },
        { Icon::lineOrange, "Stateline_svg" },
        { Icon::circle, "Statecircle_svg" },
        { Icon::circleOrange, "Statecircle_svg" },
        { Icon::cutRecording, "scissors_svg" },
        { Icon::cutRecordingOrange, "scissors_svg" },
        { Icon::cutRecordingFaintOrange, "scissors_svg" },
        { Icon::cutRecordingGrey, "scissors_svg" },
        { Icon::effectsPageDefault, "audioparametersslim_svg" },
        { Icon::effectsPageOn, "audioparametersbold_svg" },
        { Icon::effectsPageHover, "audioparametersbold_svg" },
        { Icon::pathPageDefault, "pathiconslim_svg" },
        { Icon::pathPageOn, "pathiconbold_svg" },
        { Icon::pathPageHover, "pathiconbold_svg" },
        { Icon::settingsDefault, "configdefault_svg" },
        { Icon::settingsOn, "configActive_svg" },
        { Icon::settingsHover, "configonHover_svg" },
        { Icon::settingsOnHover, "configActiveHover_svg" },
        { Icon::trash, "trash_svg" },
        { Icon::trashOrange, "trash_svg" },
        { Icon::cross, "cross_svg" },
        { Icon::crossOrange, "cross_svg" },
        { Icon::limiterDefault, "shieldDefault_svg" },
        { Icon::limiterOn, "shieldOn_svg" },
        { Icon::graphsDefault, "graphsbutton_svg" },
        { Icon::graphsOn, "graphsbutton_svg" },
        { Icon::graphsHover, "graphsbutton_svg" },
        { Icon::graphsGrey, "graphsbutton_svg" },
        { Icon::postFxOn, "postFxButton_svg" },
        { Icon::postFxDefault, "postFxButton_svg" },
        { Icon::postFxOnHover, "postFxButton_svg" },
        { Icon::postFxHover, "postFxButton_svg" },
        { Icon::postFxDisabled, "postFxButton_svg" },
        { Icon::crossoverDefault, "crossovericon_svg" },
        { Icon::crossoverDisabled, "crossovericon_svg" },
        { Icon::numberBadge, "numberLabel_svg" },
        { Icon::tooltipsDefault, "infooff_svg" },
        { Icon::tooltipsOn, "infohover_svg" },
        { Icon::tooltipsHover, "info_on_svg" },
        { Icon::tooltipsOnHover, "infohoveron_svg" },
        { Icon::modulationFieldArrows, "arrowsUpdown_svg" },
        { Icon::numericFieldArrows, "arrowUpDownBis_svg" },
        { Icon::previousPreset, "btnleft_svg" },
        { Icon::previousPresetHover, "leftOnHover_svg" },
        { Icon::nextPreset, "btnright_svg" },
        { Icon::nextPresetHover, "rightOnHover_svg" },
        { Icon::presetBrowser, "btnsearch_svg" },
        { Icon::presetBrowserHover, "searchonhover_svg" },
        { Icon::savePreset, "btnsave_svg" },
        { Icon::savePresetHover, "saveOnHover_svg" },
    };

    // The whole table: 124 entries, the number badge at 109.
    ASSERT_EQ (indexOf (Icon::count), 124);
    // The sizes are asserted before the loop, because the loop takes its bound from the list and
    // uses each position as an icon index.
    ASSERT_EQ (std::size (names), (size_t)indexOf (Icon::count));
    ASSERT_EQ (holder->drawables.size(), indexOf (Icon::count));
    EXPECT_EQ (indexOf (Icon::numberBadge), 109);
    for (size_t i = 0; i < std::size (names); ++i)
    {
        const auto [icon, resource] = names[i];
        // Stops at the first name out of place: one missing or extra line would shift all the
        // later ones and bury the cause under repeated failures.
        ASSERT_EQ (indexOf (icon), (int)i) << resource;
        const auto* drawable = holder->get (icon);
        ASSERT_NE (drawable, nullptr) << i;
        // The drawable's component name carries the name of its resource, also for recoloured
        // entries. That label is how the test tells which file a picture came from.
        EXPECT_EQ (drawable->getName(), juce::String (resource)) << i;
        // A file can parse and still contain nothing to draw; empty bounds reveal that where the
        // null check does not.
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << i;
    }

    // Each row of the table starts at the entry it names, and the rows add up to the whole table.
    int entries = 0;
    for (const auto& row : DrawableHolder::getTable())
    {
        // Here entries is the sum of the rows before this one, hence the index where this row must
        // start. The four magnetConstant pictures take 18 to 21, for example, so magnetOnClick has
        // to start at 22.
        EXPECT_EQ (indexOf (row.first), entries) << row.resource;
        entries += row.getNumEntries();
    }
    // The check inside the loop sees a wrong count only through the row that follows; this one
    // covers the last row.
    EXPECT_EQ (entries, indexOf (Icon::count));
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
        // Parsed afresh from the resource, because the holder's drawables have already been
        // recoloured and may no longer contain the colours looked for.
        auto drawable = juce::Drawable::createFromImageData (data, (size_t)size);
        ASSERT_NE (drawable, nullptr) << row.resource;

        if (row.kind == DrawableHolder::Row::Kind::single)
        {
            // The replacements act on the same drawing one after another, so a later one sees what
            // the earlier ones left. replaceColour returns true only if it found the colour.
            for (const auto& [from, to] : row.recolourings)
                EXPECT_TRUE (drawable->replaceColour (from, to))
                    << row.resource << ": no " << from.toDisplayString (true);
        }
        else
        {
            for (int variant = 1; variant <= 3; ++variant)
            {
                const auto [from, to] = DrawableHolder::getVariantRecolouring (variant);
                // Each variant works on its own copy. Replacing the colour in the shared drawing
                // would use it up, and the next variant would find nothing to replace.
                EXPECT_TRUE (drawable->createCopy()->replaceColour (from, to)) << row.resource << " " << variant;
            }
        }
    }
}

// The variants replace exactly the control colour and leave every other colour as drawn, and each variant's name
// says which replacement it shows: Orange, FaintOrange, Grey and Soft.
TEST_F (DrawableHolderTest, VariantsRecolourOnlyTheControlColour)
{
    const auto mainControl = colors::mainControl.getARGB();
    const auto orange = colors::sidebarOrange.getARGB();
    // withAlpha sets the alpha, stored in eight bits: 0.4 becomes 102 (0x66), and 0.65 below
    // becomes 166 (0xa6). The whole ARGB value is compared, so the right hue with the wrong alpha
    // still fails.
    const auto faintOrange = colors::sidebarOrange.withAlpha (0.4f).getARGB();
    // Black with an alpha of 0x33, which is 51 of 255 or 20 percent.
    const auto grey = juce::uint32 (0x33000000);
    const auto soft = colors::mainControl.withAlpha (0.65f).getARGB();
    const struct
    {
        // The base is the entry that keeps the control colour as drawn; entry is the same picture
        // with that colour replaced. Soft entries exist only for magnetOnClick, magnetOffClick,
        // attract and repel.
        Icon base, entry;
        juce::uint32 replacement;
    } cases[] = {
        { Icon::magnetConstant, Icon::magnetConstantOrange, orange },
        { Icon::magnetConstant, Icon::magnetConstantFaintOrange, faintOrange },
        { Icon::magnetConstant, Icon::magnetConstantGrey, grey },
        { Icon::magnetOnClick, Icon::magnetOnClickOrange, orange },
        { Icon::magnetOnClick, Icon::magnetOnClickFaintOrange, faintOrange },
        { Icon::magnetOnClick, Icon::magnetOnClickGrey, grey },
        { Icon::magnetOnClick, Icon::magnetOnClickSoft, soft },
        { Icon::magnetOffClick, Icon::magnetOffClickOrange, orange },
        { Icon::magnetOffClick, Icon::magnetOffClickFaintOrange, faintOrange },
        { Icon::magnetOffClick, Icon::magnetOffClickGrey, grey },
        { Icon::magnetOffClick, Icon::magnetOffClickSoft, soft },
        { Icon::pointer, Icon::pointerOrange, orange },
        { Icon::pointer, Icon::pointerFaintOrange, faintOrange },
        { Icon::pointer, Icon::pointerGrey, grey },
        { Icon::attract, Icon::attractOrange, orange },
        { Icon::attract, Icon::attractFaintOrange, faintOrange },
        { Icon::attract, Icon::attractGrey, grey },
        { Icon::attract, Icon::attractSoft, soft },
        { Icon::repel, Icon::repelOrange, orange },
        { Icon::repel, Icon::repelFaintOrange, faintOrange },
        { Icon::repel, Icon::repelGrey, grey },
        { Icon::repel, Icon::repelSoft, soft },
        { Icon::moveTool, Icon::moveToolOrange, orange },
        { Icon::moveTool, Icon::moveToolFaintOrange, faintOrange },
        { Icon::moveTool, Icon::moveToolGrey, grey },
        { Icon::addPointTool, Icon::addPointToolOrange, orange },
        { Icon::addPointTool, Icon::addPointToolFaintOrange, faintOrange },
        { Icon::addPointTool, Icon::addPointToolGrey, grey },
        { Icon::removePointTool, Icon::removePointToolOrange, orange },
        { Icon::removePointTool, Icon::removePointToolFaintOrange, faintOrange },
        { Icon::removePointTool, Icon::removePointToolGrey, grey },
        { Icon::scaleTool, Icon::scaleToolOrange, orange },
        { Icon::scaleTool, Icon::scaleToolFaintOrange, faintOrange },
        { Icon::scaleTool, Icon::scaleToolGrey, grey },
        { Icon::cutRecording, Icon::cutRecordingOrange, orange },
        { Icon::cutRecording, Icon::cutRecordingFaintOrange, faintOrange },
        { Icon::cutRecording, Icon::cutRecordingGrey, grey },
        // Single rows named the same way.
        { Icon::line, Icon::lineOrange, orange },
        { Icon::circle, Icon::circleOrange, orange },
        { Icon::trash, Icon::trashOrange, orange },
        { Icon::cross, Icon::crossOrange, orange },
    };
    for (const auto& [base, entry, replacement] : cases)
    {
        const auto drawn = coloursOf (holder->get (base));
        const auto variant = coloursOf (holder->get (entry));
        // Recolouring must not add or drop a solid colour. Equal sizes also make it valid to index
        // both lists with the same i below.
        ASSERT_EQ (drawn.size(), variant.size()) << indexOf (entry);
        // Without the control colour in the base, the loop would accept an entry that was never
        // recoloured.
        ASSERT_NE (std::count (drawn.begin(), drawn.end(), mainControl), 0) << indexOf (base);
        // If the base holds the control colour and then black, its orange entry must hold orange
        // and then black: the first is swapped, the second untouched.
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_EQ (variant[i], drawn[i] == mainControl ? replacement : drawn[i])
                << indexOf (entry) << " colour " << i;
    }

    // A single row applies its replacements in order: the default pre/post switch keeps none of the two colours.
    for (const auto colour : coloursOf (holder->get (Icon::postFxDefault)))
    {
        // The colours are read after the whole list of replacements has run, so a colour left in
        // place, or brought back by a later replacement, fails here.
        EXPECT_NE (colour, juce::Colours::black.withAlpha (0.3f).getARGB());
        EXPECT_NE (colour, colors::sidebarAccent.getARGB());
    }
    // Two separate entries that must look alike: the vectors are equal only if length, order and
    // values all match.
    EXPECT_EQ (coloursOf (holder->get (Icon::graphsOn)), coloursOf (holder->get (Icon::graphsHover)));
}

TEST (DrawableHolder, AnUnreadableResourceLeavesEmptyEntriesInItsPlaces)
{
    // The three resources cover different spans: four entries for mouseConstant_svg, five for
    // Stateattract_svg and one for numberLabel_svg. The null entries are therefore 18 to 21, 36 to
    // 40 and 109.
    const DrawableHolder damaged (damaging ({ "Stateattract_svg", "mouseConstant_svg", "numberLabel_svg" }));
    // Failed entries keep their slots. If they were left out, every later icon would move down and
    // its name would show another picture.
    ASSERT_EQ (damaged.drawables.size(), indexOf (Icon::count));
    // Both ends are included, and the test relies on the variants of one picture being neighbours
    // in the enum.
    const auto within = [] (int i, Icon first, Icon last) { return i >= indexOf (first) && i <= indexOf (last); };
    for (int i = 0; i < indexOf (Icon::count); ++i)
    {
        const bool empty = within (i, Icon::magnetConstant, Icon::magnetConstantGrey) ||
                           within (i, Icon::attract, Icon::attractSoft) || i == indexOf (Icon::numberBadge);
        // Comparing the two booleans checks both directions: damaged entries must be null, and all
        // the others must not be.
        EXPECT_EQ (damaged.drawables[i] == nullptr, empty) << i;
    }
    // pointerGrey (35) and repel (41) lie directly on either side of the attract entries, and
    // savePresetHover (123) is the last of all. Their names show that the pictures have not
    // shifted.
    EXPECT_EQ (damaged.get (Icon::pointerGrey)->getName(), "Statepointer_svg");
    EXPECT_EQ (damaged.get (Icon::repel)->getName(), "Staterepel_svg");
    EXPECT_EQ (damaged.get (Icon::savePresetHover)->getName(), "saveOnHover_svg");

    // A missing resource counts as unreadable.
    const DrawableHolder missing (
        [] (const char*, int& size) -> const char*
        {
            size = 0;
            return nullptr;
        });
    // Even with nothing readable the table keeps its full length. This has to be asserted first,
    // since getFirst also returns null for an empty array.
    ASSERT_EQ (missing.drawables.size(), indexOf (Icon::count));
    EXPECT_EQ (missing.drawables.getFirst(), nullptr);
}

TEST_F (DrawableHolderTest, TwoWayToggleGettersReadTheirPropertyAndRejectBadIndices)
{
    juce::Component toggle;
    // std::function gives the four free functions a common type, each paired with the property it
    // is expected to read.
    const std::pair<std::function<juce::Drawable*(juce::Component&, DrawableHolder&)>, juce::Identifier> getters[] = {
        { getDrawableLeftDefault, sDrawableLeftDefaultIdentifier },
        { getDrawableLeftOn, sDrawableLeftOnIdentifier },
        { getDrawableRightDefault, sDrawableRightDefaultIdentifier },
        { getDrawableRightOn, sDrawableRightOnIdentifier },
    };
    for (const auto& [getter, property] : getters)
    {
        // Removes the value left by the previous round, so that the absent case is really tested.
        toggle.getProperties().clear();
        // An absent property is a void var, which converts to 0, the index of the logo. A getter
        // that merely converted the value would return the logo here and not null.
        EXPECT_EQ (getter (toggle, *holder), nullptr) << property.toString(); // absent
        // Valid indices run from 0 to 123, so -1 and 124 are the nearest values outside; -5 and
        // 1000 lie further off.
        for (const auto bad : { -1, -5, 124, 1000 })
        {
            toggle.getProperties().set (property, bad);
            EXPECT_EQ (getter (toggle, *holder), nullptr) << property.toString() << " " << bad;
        }
        // Both ends of the valid range, 0 and 123, and lineOrange (75) from the middle.
        for (const auto good : { indexOf (Icon::logo), indexOf (Icon::lineOrange), indexOf (Icon::savePresetHover) })
        {
            toggle.getProperties().set (property, good);
            // Compares pointers: the getter hands out the holder's own drawable, not a copy, so
            // the caller must not delete it.
            EXPECT_EQ (getter (toggle, *holder), holder->drawables[good]) << property.toString() << " " << good;
        }
    }
    // Each getter reads its own property only.
    toggle.getProperties().clear();
    // Sets one property through the enum. The left getter must then still find nothing, while the
    // right one reaches the same drawable as holder->get.
    setIcon (toggle, sDrawableRightOnIdentifier, Icon::circleOrange);
    EXPECT_EQ (getDrawableLeftDefault (toggle, *holder), nullptr);
    EXPECT_EQ (getDrawableRightOn (toggle, *holder), holder->get (Icon::circleOrange));
}
