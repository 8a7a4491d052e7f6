#pragma once

#include "afw_parameters/NonAudioParametersId.h"
#include "editor/shell/SolvaneAudioProcessorEditor.h"
#include "engine/PluginProcessor.h"

#include <memory>

// A product processor with its editor factory installed, and the state the editor reads: the stored scale and the
// two page toggles.
struct EditorHarness
{
    EditorHarness() { SolvaneAudioProcessorEditor::installOn (*processor); }

    juce::ValueTree& root() { return processor->valueTreeState.state; }
    juce::var storedScale() { return root().getProperty (SolvaneAudioProcessorEditor::SCALE_ID); }
    void storeScale (const juce::var& value) { root().setProperty (SolvaneAudioProcessorEditor::SCALE_ID, value, nullptr); }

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

// Lets posted messages and value notifications arrive.
inline void pumpMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
