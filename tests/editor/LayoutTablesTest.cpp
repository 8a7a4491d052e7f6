// The views' layout tables against the controls the views place: every frame a view draws encloses the controls it
// frames, and every link it draws reaches both controls it joins.
#include "EditorHarness.h"

#include "editor/hexagon/SolvaneComponent.h"
#include "editor/hexagon/SolvaneLayout.h"
#include "editor/pages/EffectsPageLayout.h"

#include <gtest/gtest.h>

namespace
{
struct LayoutTables : EffectsPageOnScreen, ::testing::Test
{
    // A control's bounds in the coordinates of `view`, whatever its parent within it.
    static juce::Rectangle<int> boundsIn (juce::Component& view, juce::Component& control)
    {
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
        EXPECT_GT (rightBounds.getX(), frame.getCentreX());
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
            EXPECT_GE (link.y, bounds.getY()) << bounds.toString();
            EXPECT_LT (link.y, bounds.getBottom()) << bounds.toString();
        }
        EXPECT_LT (link.from, (float)boundsIn (page(), left).getRight());
        EXPECT_GT (link.to, (float)boundsIn (page(), right).getX());
    }

    // The rule between the areas lies where the filter area starts.
    EXPECT_EQ (page().filterArea.getY(), effectspagelayout::effectsAreaHeight);
}
