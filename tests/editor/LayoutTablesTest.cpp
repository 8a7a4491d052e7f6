// The views' layout tables against the controls the views place: every frame a view draws encloses the controls it
// frames, every link it draws reaches both controls it joins, and every rule lies between the controls it separates.
#include "EditorHarness.h"

#include "editor/hexagon/SolvaneComponent.h"
#include "editor/hexagon/SolvaneLayout.h"
#include "editor/pages/EffectsPageLayout.h"
#include "editor/pages/PathPageLayout.h"

#include <gtest/gtest.h>

namespace
{
// The page and content accessors used by the tests come from the on-screen harness, so the bounds
// measured are those the editor itself gave its controls, not numbers rebuilt here.
struct LayoutTables : EffectsPageOnScreen, ::testing::Test
{
    // A control's bounds in the coordinates of `view`, whatever its parent within it.
    static juce::Rectangle<int> boundsIn (juce::Component& view, juce::Component& control)
    {
        // A control's bounds are relative to its parent, so the conversion has to start from the
        // parent; starting from the control would count its own position twice. A control at (10,
        // 5) inside a panel at (100, 50) of the view comes out at (110, 55).
        return view.getLocalArea (control.getParentComponent(), control.getBounds());
    }
};
} // namespace

TEST_F (LayoutTables, TheHexagonsFramesEncloseTheirTogglesWithTheRuleBetweenThem)
{
    auto& hexagon = content().hexagon;
    const struct
    {
        const char* name;
        juce::Rectangle<int> frame;
        // References, so the table points at the live controls and reads the bounds they have when
        // the loop runs.
        juce::Component &left, &right;
    } frames[] = {
        { "direction", solvanelayout::directionFrame, hexagon.attractToggle, hexagon.repelToggle },
        { "magnet on click", solvanelayout::magnetClickFrame, hexagon.magnetOffToggle, hexagon.magnetOnToggle },
    };
    for (const auto& [name, frame, left, right] : frames)
    {
        SCOPED_TRACE (name);
        const auto leftBounds = boundsIn (hexagon, left), rightBounds = boundsIn (hexagon, right);
        EXPECT_TRUE (frame.contains (leftBounds)) << leftBounds.toString();
        EXPECT_TRUE (frame.contains (rightBounds)) << rightBounds.toString();
        // The rule runs between the two toggles and clear of the frame's rounded ends.
        EXPECT_LT (leftBounds.getRight(), frame.getCentreX());
        // Both comparisons are strict, which keeps the centre column free. With the centre at x
        // 50, the left toggle may end at 49, making 48 its last covered column, and the right one
        // may start at 51.
        EXPECT_GT (rightBounds.getX(), frame.getCentreX());
        // The rule has to reach past the toggle at both ends. If the frame started at y 100 and
        // the inset were 8, the toggle could start no higher than y 109. The casts bring the
        // integer bounds to the type of the inset.
        EXPECT_LT ((float)frame.getY() + solvanelayout::ruleInset, (float)leftBounds.getY());
        EXPECT_GT ((float)frame.getBottom() - solvanelayout::ruleInset, (float)leftBounds.getBottom());
    }
}

TEST_F (LayoutTables, TheEffectsPagesLinksReachTheSwitchAndTheKnobTheyJoin)
{
    auto& distortion = page().distortionGui;
    auto& peaks = page().peaksGui;
    const struct
    {
        const char* name;
        effectspagelayout::Link link;
        // The order matters: the start of the link is checked against the left control and its end
        // against the right one, so a row with the two swapped would measure the wrong edges.
        juce::Component &left, &right;
    } links[] = {
        { "feedback amount", effectspagelayout::feedbackAmountLink, *distortion.buttons[distortion::feedbackOn],
          *distortion.sliders[4] },
        { "feedback frequency", effectspagelayout::feedbackFrequencyLink, *distortion.sliders[4],
          *distortion.sliders[5] },
        { "adaptive Q", effectspagelayout::adaptiveQLink, *peaks.buttons[peaks::adaptiveQ], *peaks.sliders[4] },
        { "invert contrast", effectspagelayout::invertContrastLink, *peaks.sliders[5],
          *peaks.buttons[peaks::invertContrast] },
    };
    for (const auto& [name, link, left, right] : links)
    {
        SCOPED_TRACE (name);
        for (auto* control : { &left, &right })
        {
            const auto bounds = boundsIn (page(), *control);
            // The bottom edge is exclusive, hence the strict comparison on that side. For a
            // control at y 40 with height 20, links at 40 to 59 pass and one at 60 runs just
            // beneath it.
            EXPECT_GE (link.y, bounds.getY()) << bounds.toString();
            EXPECT_LT (link.y, bounds.getBottom()) << bounds.toString();
        }
        // Each end has to overlap its control, since merely touching the edge could show as a gap.
        // For a left control ending at x 120, a link from 119.5 passes and one from 120 fails.
        EXPECT_LT (link.from, (float)boundsIn (page(), left).getRight());
        EXPECT_GT (link.to, (float)boundsIn (page(), right).getX());
    }

    // The rule between the areas lies where the filter area starts.
    EXPECT_EQ (page().filterArea.getY(), effectspagelayout::effectsAreaHeight);
}

TEST_F (LayoutTables, ThePathPagesRulesSeparateItsSectionsAndCrossNoControl)
{
    // Hidden under the Effects page, the Path & Cursor page is still laid out at its design size. Both modes'
    // controls count, shown or not.
    auto& path = content().pathPage;
    // The explicit return type turns the concrete button into a reference to the common base, so
    // its address can go in the same list as sliders, titles and views.
    const auto button = [&path] (int index) -> juce::Component& { return *path.timelineGui.buttons[index]; };
    const auto slider = [&path] (int index) -> juce::Component& { return *path.timelineGui.sliders[index]; };
    auto& magnetSliders = path.solvaneGui.sliders;
    // The lists hold plain pointers to controls the page owns. A control added to a section needs
    // an entry here to be checked for its side of the rules; the last loop of the test covers the
    // page's direct children without one.
    const std::vector<juce::Component*> cursor{
        path.sectionTitles[0],           &path.cursorModeButtons,          &path.magnetModeButtons,
        magnetSliders[solvane::range],   magnetSliders[solvane::strength], magnetSliders[solvane::hold],
        magnetSliders[solvane::release],
    };
    const std::vector<juce::Component*> pathSection{
        path.sectionTitles[1],
        &button (timeline::draw),
        &path.deleteDrawnPathButton,
        &path.deleteRecordingButton,
        path.timelineGui.nonAudioButtons[timeline::pathLineOrCircle],
        &path.drawToolButtons,
        &button (timeline::armRecord),
        &path.trimSlider,
        &path.cutRecordingButton,
    };
    const std::vector<juce::Component*> timelineSection{
        path.sectionTitles[2],         &path.forwardButton,
        &path.backwardsButton,         &path.pendulumButton,
        &button (timeline::loop),      &button (timeline::play),
        path.timelineView.get(),       &button (timeline::freeDuration),
        &button (timeline::speed),     path.timelineGui.comboBoxes[timeline::retrigger],
        &button (timeline::sync),      &slider (timeline::lengthValue),
        &slider (timeline::syncValue), &slider (timeline::multiplier),
        &slider (timeline::offset),
    };

    const struct
    {
        const char* name;
        juce::Rectangle<int> rule;
        // The lists are referred to, not copied, so they have to outlive this table. The path
        // section takes part twice: below the first rule and above the second.
        const std::vector<juce::Component*>&above, &below;
    } horizontal[] = {
        { "cursor / path", pathpagelayout::cursorPathRule, cursor, pathSection },
        { "path / timeline", pathpagelayout::pathTimelineRule, pathSection, timelineSection },
    };
    for (const auto& [name, rule, above, below] : horizontal)
    {
        SCOPED_TRACE (name);
        // Touching is allowed, because a bottom edge is exclusive: a control at y 100 with height
        // 30 ends at 130 and shares no pixel with a rule that starts at 130.
        for (auto* control : above)
            EXPECT_LE (boundsIn (path, *control).getBottom(), rule.getY()) << control->getName();
        for (auto* control : below)
            EXPECT_GE (boundsIn (path, *control).getY(), rule.getBottom()) << control->getName();
    }

    // The vertical rule runs between the slider columns, within the cursor section.
    const auto column = pathpagelayout::sliderColumnsRule;
    for (auto index : { solvane::range, solvane::strength })
        EXPECT_LE (magnetSliders[index]->getRight(), column.getX());
    for (auto index : { solvane::hold, solvane::release })
        EXPECT_GE (magnetSliders[index]->getX(), column.getRight());
    // The column rule starts no higher than the bottom of the section's title and ends no lower
    // than the top of the first horizontal rule, so it can meet that rule but not cross it.
    EXPECT_GE (column.getY(), path.sectionTitles[0]->getBottom());
    EXPECT_LE (column.getBottom(), pathpagelayout::cursorPathRule.getY());

    // No rule crosses any control the page holds.
    for (const auto& rule : pathpagelayout::rules)
        for (auto* control : path.getChildren())
            EXPECT_FALSE (rule.intersects (control->getBounds()))
                << rule.toString() << " crosses " << control->getName() << " " << control->getBounds().toString();
}
