#include "editor/shell/CustomToolTipWindow.h"

#include <gtest/gtest.h>

namespace
{
// The editor's arrangement: the content component scaled by one transform inside the window, the main area (with
// the main tooltip window) at its origin and the advanced panel's tooltip area from design x 800. JUCE offers
// tooltips only to a program in the foreground, so the tests hand the windows the tooltip JUCE would offer.
struct ScaledEditor
{
    explicit ScaledEditor (float scale)
    {
        window.setBounds (0, 0, juce::roundToInt (1297.0f * scale), juce::roundToInt (800.0f * scale));
        window.addAndMakeVisible (content);
        content.setBounds (0, 0, 1297, 800);
        content.setTransform (juce::AffineTransform::scale (scale));
        content.addAndMakeVisible (mainArea);
        mainArea.setBounds (0, 0, 800, 800);
        content.addAndMakeVisible (advancedArea);
        advancedArea.setBounds (800, 0, 497, 800);
        mainTips.setComponentID (CustomToolTipWindow::mainPanelID);
    }

    // A control at design x, a child of its side's component.
    juce::TextButton& addControl (int designX, const juce::String& name = "Control")
    {
        auto& button = *controls.add (new juce::TextButton (name));
        auto& owner = designX < 800 ? mainArea : advancedArea;
        owner.addAndMakeVisible (button);
        button.setBounds (designX - owner.getX(), 100, 1, 20);
        return button;
    }

    juce::Component window, content, mainArea, advancedArea;
    CustomToolTipWindow mainTips{ &mainArea, content };
    CustomToolTipWindow advancedTips{ &advancedArea, content };
    juce::OwnedArray<juce::TextButton> controls;
};
} // namespace

TEST (TooltipWindow, TextIsNameThenDisabledMarkThenTip)
{
    const juce::String limiterTip = "Click to turn on the safety limiter to heavily compress any peaks above 0dB.";
    struct Case
    {
        const char* name;
        bool enabled;
        juce::String tooltip, expected;
    };
    const Case cases[] = {
        { "Safety Limiter", false, limiterTip, "Safety Limiter (Disabled)\r\n" + limiterTip },
        { "Safety Limiter", true, limiterTip, "Safety Limiter\r\n" + limiterTip },
        { "", true, "Tip", "\r\nTip" },
        { "Named", false, "", "" }, // a name alone gives no tip
    };
    ScaledEditor editor (1.0f);
    for (const auto& c : cases)
    {
        auto& control = editor.addControl (100, c.name);
        control.setEnabled (c.enabled);
        EXPECT_EQ (editor.mainTips.tipFor (control, c.tooltip), c.expected) << c.name;
    }
}

TEST (TooltipWindow, EachSideIsServedByItsOwnWindowAtEveryScale)
{
    // Design x of the control's left edge. 600 lies right of 800 screen pixels at scale 1.5, 1000 left of them at
    // 0.75: a split in screen pixels would hand them to the wrong window.
    const int designXs[] = { 0, 100, 600, 799, 800, 1000, 1296 };
    for (const float scale : { 0.75f, 1.0f, 1.5f })
    {
        ScaledEditor editor (scale);
        for (const int x : designXs)
        {
            auto& control = editor.addControl (x);
            const bool advanced = x >= 800;
            EXPECT_EQ (editor.mainTips.tipFor (control, "Tip"), advanced ? "" : "Control\r\nTip") << scale << " " << x;
            EXPECT_EQ (editor.advancedTips.tipFor (control, "Tip"), advanced ? "Control\r\nTip" : "")
                << scale << " " << x;
        }
    }
}

TEST (TooltipWindow, DisabledWindowGivesNoTip)
{
    ScaledEditor editor (1.0f);
    auto& control = editor.addControl (100);
    editor.mainTips.setEnabled (false);
    EXPECT_EQ (editor.mainTips.tipFor (control, "Tip"), "");
    editor.mainTips.setEnabled (true);
    EXPECT_EQ (editor.mainTips.tipFor (control, "Tip"), "Control\r\nTip");
}

TEST (TooltipWindow, WindowIsTransparentToClicksAndOnTop)
{
    juce::Component space;
    CustomToolTipWindow window (nullptr, space);
    EXPECT_FALSE (window.isOpaque());
    EXPECT_TRUE (window.isAlwaysOnTop());
    bool self = true, children = true;
    window.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
