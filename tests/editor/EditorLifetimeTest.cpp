#include "EditorHarness.h"
#include "support/BackgroundAudio.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// Editors opened and closed on screen, with the OpenGL context attached, alone and beside another instance's.
namespace
{
bool isOurs (juce::LookAndFeel& lookAndFeel)
{
    return dynamic_cast<DoraviriLookAndFeel*> (&lookAndFeel) != nullptr;
}

void show (juce::Component& editor)
{
    editor.addToDesktop (0);
    editor.setVisible (true);
    EXPECT_TRUE (tf::pumpPostedMessages());
}
} // namespace

// Each editor's OpenGL context draws before it closes, while an audio thread feeds the processor the editor reads.
TEST (EditorLifetime, OpensAndClosesTwentyTimes)
{
    EditorHarness harness;
    harness.processor->setRateAndBufferSizeDetails (48000.0, 256);
    harness.processor->prepareToPlay (48000.0, 256);
    tf::BackgroundAudio audio (*harness.processor, 256);

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto editor = harness.open();
        ASSERT_NE (editor, nullptr);
        show (*editor);
        if (cycle % 2 == 1)
        {
            editor->getContent().generalGui.nonAudioButtons[general::audioPanel]->triggerClick();
            EXPECT_TRUE (tf::pumpPostedMessages());
        }
        EXPECT_TRUE (tf::pumpUntil ([&] { return editor->getContent().blob.hasRenderer(); }, 60000)) << cycle;
    }
    EXPECT_TRUE (tf::pumpPostedMessages());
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
    EXPECT_TRUE (tf::pumpPostedMessages());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &secondEditor->getContent().lookAndFeel);
    EXPECT_EQ (&secondEditor->getContent().generalGui.sliders[0]->getLookAndFeel(),
               &secondEditor->getContent().lookAndFeel);

    secondEditor.reset();
    EXPECT_FALSE (isOurs (juce::LookAndFeel::getDefaultLookAndFeel()));
}
