#pragma once

#include "afw_parameters/NonAudioParametersId.h"
#include "editor/pages/VisibilityManager.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A product processor with its editor factory installed, and the state the editor reads: the stored scale and the
// two page toggles.
struct EditorHarness
{
    EditorHarness() { SolvaneAudioProcessorEditor::installOn (*processor); }

    juce::ValueTree& root() { return processor->valueTreeState.state; }
    juce::var storedScale() { return root().getProperty (SolvaneAudioProcessorEditor::SCALE_ID); }
    void storeScale (const juce::var& value)
    {
        root().setProperty (SolvaneAudioProcessorEditor::SCALE_ID, value, nullptr);
    }

    // "audioPanel" (Effects) or "slvPanel" (Path & Cursor), as a saved state holds them.
    void storePage (const char* id, bool on)
    {
        root().getOrCreateChildWithName (afw::parameters::sNonAudioParametersId, nullptr).setProperty (id, on, nullptr);
    }

    std::unique_ptr<SolvaneAudioProcessorEditor> open()
    {
        return std::unique_ptr<SolvaneAudioProcessorEditor> (
            dynamic_cast<SolvaneAudioProcessorEditor*> (processor->createEditor()));
    }

    std::unique_ptr<PluginAudioProcessor> processor = createPluginAudioProcessor();
};

// Kept until the hexagon and page tests switch to tf::pumpUntil and tf::pumpPostedMessages; nothing else calls it.
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// The real editor of the real processor on screen at scale 1, its Effects page open.
struct EffectsPageOnScreen
{
    EffectsPageOnScreen()
    {
        tf::PeerMouse::parkDisplayPointer();
        harness.storeScale (1.0);
        harness.storePage ("audioPanel", true);
        editor = harness.open();
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (tf::PeerMouse::waitForDisplayPointer (*editor));
        EXPECT_TRUE (tf::pumpUntil ([this] { return displaysAtRest(); }));
    }

    // The page runs its display fades once as it opens, which lays the displays over the controls for a tick: the
    // tests act on the page at rest, as a user sees it.
    bool displaysAtRest()
    {
        return !page().filterDisplaysFade->isTimerRunning() && !page().waveformDisplaysFade->isTimerRunning();
    }

    SolvaneAudioProcessorEditorComponent& content() { return editor->getContent(); }
    AudioParametersPanel& page() { return content().effectsPage; }

    std::vector<CornerState> corners()
    {
        std::vector<CornerState> states;
        for (int i = 0; i < 7; ++i)
            states.push_back (content().hexagon.getCorner (i).getState());
        return states;
    }

    EditorHarness harness;
    std::unique_ptr<SolvaneAudioProcessorEditor> editor;
};
