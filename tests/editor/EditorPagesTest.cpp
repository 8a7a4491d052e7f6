/*
 * Opens the real editor on a harness and compares what the page toggles, the window, the layout
 * and the saved values say after each change. A click only posts a message, so the first test
 * pumps the message loop until the toggle has flipped and then reads everything else at once.
 * Anything stored on the harness goes in before open(), because the editor takes its first scale
 * and pages from there. The last two tests need no pumping: one reads the header's texts, the
 * other calls the timer callback by hand.
 */
#include "EditorHarness.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// The two page toggles open and close the advanced panel: one page at a time, the window widening to 1297 design
// pixels while a page is open.
namespace
{
// Keeps only a reference to the editor, so it must not outlive the editor it was made from.
struct Pages
{
    explicit Pages (SolvaneAudioProcessorEditor& editorToUse)
        : editor (editorToUse)
    {
    }

    juce::Button& effectsToggle() { return *content().generalGui.nonAudioButtons[general::audioPanel]; }
    juce::Button& pathToggle() { return *content().generalGui.nonAudioButtons[general::slvPanel]; }
    SolvaneAudioProcessorEditorComponent& content() { return editor.getContent(); }

    // A user's click: it arrives as a posted message and flips the toggle.
    void click (juce::Button& toggle)
    {
        // Taken before the click is posted. Waiting for a change from this value, not for a fixed
        // one, lets the same helper switch a toggle on or off.
        const auto wasOn = toggle.getToggleState();
        toggle.triggerClick();
        // A failed ASSERT leaves only this function. The calling test goes on, so a click that
        // never arrives also shows up as failed expectations in the step that made it.
        ASSERT_TRUE (tf::pumpUntil ([&] { return toggle.getToggleState() != wasOn; }));
    }

    SolvaneAudioProcessorEditor& editor;
};
} // namespace

TEST (EditorPages, OneToggleOnSwitchesTheOtherOffAndTheLastOffClosesThePanel)
{
    EditorHarness harness;
    // At 1.25 the 800 design pixels of height become 1000, and the widths become 800 * 1.25 = 1000
    // closed and 1297 * 1.25 = 1621.25, cut to 1621, open.
    harness.storeScale (1.25);
    auto editor = harness.open();
    Pages pages (*editor);
    auto& content = pages.content();

    enum Action
    {
        effects,
        path
    };
    struct Step
    {
        Action click;
        bool effectsOn, pathOn;
        int width;
    };
    // The rows are one walk through a single editor, so each starts from the state the row before
    // left. Reordering or removing a row changes what the later clicks do.
    const Step steps[] = {
        { path, false, true, 1621 },    // opens on the Path & Cursor page
        { effects, true, false, 1621 }, // the Effects page replaces it, the window stays wide
        { path, false, true, 1621 },    { path, false, false, 1000 }, // the last page off narrows the window
        { effects, true, false, 1621 }, { effects, false, false, 1000 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.click == effects ? "effects" : "path") + " clicked, width " +
                      juce::String (step.width));
        pages.click (step.click == effects ? pages.effectsToggle() : pages.pathToggle());

        // Nothing is pumped from here on: the other toggle, the pages, the window and the saved
        // values must all have changed by the time the clicked toggle reads as flipped.
        EXPECT_EQ (pages.effectsToggle().getToggleState(), step.effectsOn);
        EXPECT_EQ (pages.pathToggle().getToggleState(), step.pathOn);
        EXPECT_EQ (content.effectsPage.isVisible(), step.effectsOn);
        EXPECT_EQ (content.pathPage.isVisible(), step.pathOn);
        EXPECT_EQ (content.hexagon.arePathsDisplayed(), step.pathOn);
        EXPECT_EQ (content.advancedPanelOpen, step.effectsOn || step.pathOn);
        EXPECT_EQ (editor->getWidth(), step.width);
        EXPECT_EQ (editor->getHeight(), 1000);

        // The toggles' values are what the state saves.
        const auto values = harness.root().getChildWithName (afw::parameters::sNonAudioParametersId);
        EXPECT_EQ ((bool)values.getProperty ("audioPanel"), step.effectsOn);
        EXPECT_EQ ((bool)values.getProperty ("slvPanel"), step.pathOn);

        // Layout, in design pixels.
        const auto open = step.effectsOn || step.pathOn;
        // A closed panel leaves its pages with empty bounds, not merely hidden. Open, the page
        // ends at 800 + 484 = 1284, which leaves 13 of the 1297 pixels free on its right, and 12
        // above and below.
        const auto pageArea = open ? juce::Rectangle<int> (800, 12, 484, 776) : juce::Rectangle<int>();
        // These bounds stay the same at any scale because the scale is a transform on the content;
        // only the editor's own size shows the 1.25.
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, open ? 1297 : 800, 800));
        EXPECT_EQ (content.effectsPage.getBounds(), pageArea);
        EXPECT_EQ (content.pathPage.getBounds(), pageArea);
        EXPECT_EQ (content.tooltipArea.getBounds(), pageArea);
        EXPECT_EQ (content.blob.getBounds(), juce::Rectangle<int> (0, 0, 800, 800));
        EXPECT_EQ (content.hexagon.getBounds(), juce::Rectangle<int> (0, 0, 800, 800));
    }
}

TEST (EditorPages, OpensOnTheSavedPagesAndBothSavedOnLeavesTheEffectsPage)
{
    // The first pair is what the state holds before the editor opens, the second what it shows.
    // They differ only in the last row, where the path page gives way.
    struct Saved
    {
        bool effects, path;
        bool effectsShown, pathShown;
    };
    const Saved cases[] = {
        { false, false, false, false },
        { true, false, true, false },
        { false, true, false, true },
        { true, true, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("saved effects ") + (c.effects ? "on" : "off") + ", path " +
                      (c.path ? "on" : "off"));
        // A new harness for each case, so no page saved by the case before is still there when the
        // editor opens.
        EditorHarness harness;
        harness.storePage ("audioPanel", c.effects);
        harness.storePage ("slvPanel", c.path);
        auto editor = harness.open();

        Pages pages (*editor);
        EXPECT_EQ (pages.effectsToggle().getToggleState(), c.effectsShown);
        EXPECT_EQ (pages.pathToggle().getToggleState(), c.pathShown);
        EXPECT_EQ (pages.content().effectsPage.isVisible(), c.effectsShown);
        EXPECT_EQ (pages.content().pathPage.isVisible(), c.pathShown);
        // No scale is stored here, so the window opens at scale 1 and its width equals the design
        // width.
        EXPECT_EQ (editor->getWidth(), c.effectsShown || c.pathShown ? 1297 : 800);
        // The choice between two saved pages must also reach the state: with both saved on,
        // slvPanel reads false once the editor is open. Otherwise the next session would hold both
        // again.
        EXPECT_EQ (
            (bool)harness.root().getChildWithName (afw::parameters::sNonAudioParametersId).getProperty ("slvPanel"),
            c.pathShown);
    }
}

TEST (EditorPages, HeaderControlsCarryTheirNamesAndTooltips)
{
    EditorHarness harness;
    auto editor = harness.open();
    auto& gui = editor->getContent().generalGui;

    // A null name means the name is not checked for that control; the tooltip is checked in every
    // row.
    struct Text
    {
        juce::Component* control;
        const char* name;
        const char* tooltip;
    };
    const Text texts[] = {
        { gui.buttons[general::bypass], nullptr, "Click to Bypass the plugin." },
        { gui.nonAudioButtons[general::audioPanel], nullptr, "Click to view the Effects page of the advanced panel." },
        { gui.nonAudioButtons[general::slvPanel], nullptr,
          "Click to view the Path & Cursor page of the advanced panel." },
        { gui.sliders[general::inputGain], nullptr, "Controls the level of the input gain." },
        { gui.sliders[general::outputGain], nullptr, "Controls the level of the output gain." },
        { gui.buttons[general::limiter], "Safety Limiter",
          "Click to turn on the safety limiter to heavily compress any peaks above 0dB." },
        { gui.nonAudioButtons[general::mainPageConfig], "Settings", "Click to view and change cursor settings." },
    };
    for (const auto& text : texts)
    {
        // Tooltips are set through this interface, which juce::Component itself does not have,
        // hence the cast. The assertion stops the test before a null client is used.
        auto* client = dynamic_cast<juce::SettableTooltipClient*> (text.control);
        ASSERT_NE (client, nullptr);
        EXPECT_EQ (client->getTooltip(), text.tooltip);
        if (text.name != nullptr)
        {
            EXPECT_EQ (text.control->getName(), text.name);
        }
    }
}

TEST (EditorPages, AdvancedTooltipsFollowThePreferenceAtTheNextTick)
{
    EditorHarness harness;
    auto editor = harness.open();
    auto& content = editor->getContent();

    // Both directions are tried, so whichever state the tooltip window opened in, at least one of
    // the two callbacks has to change it.
    harness.processor->getPreferences().setProperty ("TooltipsEnabled", false);
    content.timerCallback();
    EXPECT_FALSE (content.advancedTooltipWindow.isEnabled());

    harness.processor->getPreferences().setProperty ("TooltipsEnabled", true);
    content.timerCallback();
    EXPECT_TRUE (content.advancedTooltipWindow.isEnabled());
}
