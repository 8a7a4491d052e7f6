#include "EditorHarness.h"
#include "support/TolerateXErrors.h"

#include <gtest/gtest.h>

// Editors opened and closed on screen, with the OpenGL context attached, alone and beside another instance's.
namespace
{
bool isOurs (juce::LookAndFeel& lookAndFeel) { return dynamic_cast<DoraviriLookAndFeel*> (&lookAndFeel) != nullptr; }

void show (juce::Component& editor)
{
    tf::tolerateXErrors();
    editor.addToDesktop (0);
    editor.setVisible (true);
    pumpMessages (40);
}
} // namespace

TEST (EditorLifetime, OpensAndClosesTwentyTimes)
{
    EditorHarness harness;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto editor = harness.open();
        ASSERT_NE (editor, nullptr);
        show (*editor);
        if (cycle % 2 == 1)
            editor->getContent().generalGui.nonAudioButtons[general::audioPanel]->triggerClick();
        pumpMessages (10);
    }
    pumpMessages (20);
    EXPECT_FALSE (isOurs (juce::LookAndFeel::getDefaultLookAndFeel()));
}

TEST (EditorLifetime, TwoInstancesOpenAtOnceKeepTheirLookAndFeel)
{
    EditorHarness first, second;
    auto firstEditor = first.open();
    auto secondEditor = second.open();
    show (*firstEditor);
    show (*secondEditor);

    auto& secondLookAndFeel = secondEditor->getContent().lookAndFeel;
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &secondLookAndFeel);

    // Closing the newer one hands the default back to the older one, and the other way round.
    secondEditor.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &firstEditor->getContent().lookAndFeel);
    secondEditor = second.open();
    show (*secondEditor);
    firstEditor.reset();
    pumpMessages();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &secondEditor->getContent().lookAndFeel);
    EXPECT_EQ (&secondEditor->getContent().generalGui.sliders[0]->getLookAndFeel(),
               &secondEditor->getContent().lookAndFeel);

    secondEditor.reset();
    EXPECT_FALSE (isOurs (juce::LookAndFeel::getDefaultLookAndFeel()));
}
